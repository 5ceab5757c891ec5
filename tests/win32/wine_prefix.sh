#!/usr/bin/env bash
# The Wine prefix that the Windows tests run in, named by $WINEPREFIX:
#   wine_prefix.sh start WINE-RUN   makes the prefix on first use, maps the drives and the share
#                                   that the tests name, and keeps one wineserver running
#   wine_prefix.sh stop             ends that wineserver and unmounts S:
# Drives A:, B:, D: and the network share \\a\share lead to folders inside the prefix; S: leads to
# a tmpfs of 16 MiB for the full-disk tests, where this may mount one (as root); windows are framed
# by Wine itself. A Wine that
# does not start is a failure, shown with what it printed: the Windows tests never pass unrun.
set -euo pipefail

: "${WINEPREFIX:?set WINEPREFIX to the prefix of the Windows tests}"
export WINEPREFIX
wineserver=${VORLITH_WINESERVER:-/usr/lib/wine/wineserver}
small_disk=$WINEPREFIX/vorlith-small-disk

fail() {
    echo "wine_prefix.sh: $*" >&2
    exit 1
}

start() {
    local run=$1 log=$WINEPREFIX.log
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix $WINEPREFIX; a first start takes a minute or so"
        mkdir -p "$WINEPREFIX"
        timeout 900 "$run" wineboot --init >"$log" 2>&1 || { cat "$log" >&2; fail "wineboot failed"; }
        # The prefix's registry is written out when the server ends.
        timeout 300 "$wineserver" -w || fail "the wineserver did not end after wineboot"
        [ -f "$WINEPREFIX/system.reg" ] || { cat "$log" >&2; fail "wineboot made no prefix"; }
    fi

    local drives=$WINEPREFIX/vorlith-drives
    mkdir -p "$drives"/{a,b,d,share} "$WINEPREFIX/dosdevices/unc/a"
    for letter in a b d; do
        ln -sfn "../vorlith-drives/$letter" "$WINEPREFIX/dosdevices/$letter:"
    done
    ln -sfn ../../../vorlith-drives/share "$WINEPREFIX/dosdevices/unc/a/share"
    if mountpoint -q "$small_disk" || { mkdir -p "$small_disk" &&
        mount -t tmpfs -o size=16m,mode=0777 vorlith-small-disk "$small_disk" 2>/dev/null; }; then
        ln -sfn ../vorlith-small-disk "$WINEPREFIX/dosdevices/s:"
    else
        echo "no tmpfs could be mounted for S: (needs root): the full-disk tests cannot run"
        rm -f "$WINEPREFIX/dosdevices/s:"
    fi

    # Wine's own font for the buttons of the frames that it draws (Debian: fonts-wine).
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        ln -sf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
    fi

    # One server and one set of Wine's own services for the whole run, so each program starts at
    # once. The services keep the standard error they are started with: a log file here, never a
    # test's pipe, which would then stay open until the server ends.
    "$wineserver" -k 2>/dev/null && "$wineserver" -w # one left from an earlier run
    "$wineserver" -p </dev/null >/dev/null 2>&1 || fail "the wineserver did not start"
    timeout 600 "$run" wineboot </dev/null >>"$log" 2>&1 || { cat "$log" >&2; fail "Wine's services did not start"; }
    # Windows shown on the window tests' virtual display are framed by Wine itself and shown at
    # once, instead of waiting for a window manager that is not there.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg"; then
        timeout 300 "$run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 ||
            { cat "$log" >&2; fail "the display setting could not be written"; }
    fi
    # HTML pages open with Wine's browser, which hands them to the desktop's opener; the prefix is
    # made without Wine's HTML engine, which would otherwise have named the type.
    if ! grep -q '^\[Software\\\\Classes\\\\.html\]' "$WINEPREFIX/system.reg"; then
        timeout 300 "$run" reg add 'HKCR\.html' /ve /d htmlfile /f >>"$log" 2>&1 ||
            { cat "$log" >&2; fail "the type of HTML pages could not be written"; }
    fi
    local answer
    answer=$(timeout 300 "$run" cmd.exe /c echo Wine runs 2>&1) || { echo "$answer" >&2; fail "cmd.exe did not run"; }
    [ "${answer%$'\r'}" = "Wine runs" ] || { echo "$answer" >&2; fail "cmd.exe answered something else"; }
    echo "Wine runs in $WINEPREFIX; A:, B:, D: and \\\\a\\share lead to $drives"
}

case "${1:-}" in
start) start "${2:?usage: wine_prefix.sh start WINE-RUN}" ;;
stop)
    "$wineserver" -k 2>/dev/null || echo "no wineserver was running"
    if mountpoint -q "$small_disk"; then umount "$small_disk" || umount -l "$small_disk"; fi
    ;;
*) fail "usage: wine_prefix.sh start WINE-RUN | stop" ;;
esac
