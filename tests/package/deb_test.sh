#!/usr/bin/env bash
# The Debian package as a user meets it: made by CPack, accepted by lintian, desktop-file-validate
# and appstreamcli, installed with apt-get, its programs run from where the package put them (the
# windowed one at a virtual X display, down to its user guide), then purged, leaving nothing.
#   deb_test.sh BUILD VERSION   BUILD: the native build folder; VERSION: the project's version
# Installing needs root: elsewhere the test is skipped (status 77). The machine is left as it was
# found: a vorlith package installed before the test (by hand, or by a run that was cut short) is
# repacked first and put back at the end, with its manual or automatic mark. One run at a time on a
# machine (a lock), since two would install and purge the same package.
set -u
build=$(realpath "$1")
version=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing a package needs root"
    exit 77
fi
exec 9>/run/lock/vorlith-package-test.lock
flock --timeout 1200 9 || { echo "FAIL: another package test held its lock for 20 minutes"; exit 1; }

work=$(mktemp -d)
display_server=
program=
saved=
saved_mark=
restore() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$display_server" ] && kill "$display_server" 2>/dev/null
    if [ -n "$saved" ]; then
        if ! apt_get install --reinstall --allow-downgrades "$saved" >"$work/restore.log" 2>&1 ||
            ! apt-mark "$saved_mark" vorlith >>"$work/restore.log" 2>&1; then
            cat "$work/restore.log"
            echo "FAIL: the vorlith package found before the test was not put back; it is kept in $saved"
            return
        fi
    fi
    rm -rf "$work"
}
trap restore EXIT

source "$(dirname "$0")/checks.sh"
# succeeds NAME COMMAND...: the command ends with status 0; its output is shown when it does not.
succeeds() {
    local name=$1 output status
    shift
    output=$("$@" 2>&1); status=$?
    check "$name" 0 $status
    [ $status -eq 0 ] || echo "$output"
}
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$@"
}
installed_status() {
    dpkg-query -W -f='${db:Status-Abbrev}' vorlith 2>/dev/null
}

# Made by CPack from this build, named by the project's version.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/made" >"$work/cpack.log" 2>&1 || cat "$work/cpack.log"
deb=$work/made/vorlith_${version}_amd64.deb
check "package file" "$deb" "$(ls "$work"/made/*.deb 2>/dev/null)"
[ -f "$deb" ] || finish
check "package version" "$version" "$(dpkg-deb -f "$deb" Version)"
check "package architecture" amd64 "$(dpkg-deb -f "$deb" Architecture)"
# Computed by dpkg-shlibdeps from what the programs load: Qt's widgets, the C and C++ libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    check "depends on $library" 1 "$(tr ',' '\n' <<<"$depends" | grep -c "^ *$library ")"
done

dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep -v '^$' >"$work/contents"
expected=(/usr/bin/vorlith /usr/bin/vorlith-cli /usr/share/vorlith/Vorlith.hlp
          /usr/share/applications/vorlith.desktop /usr/share/pixmaps/vorlith.xpm
          /usr/share/icons/hicolor/scalable/apps/vorlith.svg
          /usr/share/man/man1/vorlith.1.gz /usr/share/man/man1/vorlith-cli.1.gz
          /usr/share/bash-completion/completions/vorlith-cli
          /usr/share/doc/vorlith/copyright /usr/share/doc/vorlith/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/vorlith.png)
done
for path in "${expected[@]}"; do
    check "package holds $path" 1 "$(grep -cx "$path" "$work/contents")"
done
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/contents")
check "package holds one AppStream file" 1 "$(grep -c . <<<"$metainfo")"

lintian --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1; status=$?
check "lintian finds no error" 0 $status
grep -v "^running with root privileges" "$work/lintian.log"

# What was installed before stays: repacked now, put back at the end.
if [ "$(installed_status)" == "ii " ]; then
    mkdir "$work/saved"
    echo "vorlith $(dpkg-query -W -f='${Version}' vorlith) is installed: keeping it in $work/saved to put it back"
    saved_mark=$(apt-mark showmanual vorlith | grep -qx vorlith && echo manual || echo auto)
    (cd "$work/saved" && dpkg-repack vorlith >"$work/repack.log" 2>&1) || { cat "$work/repack.log"; exit 1; }
    saved=$(ls "$work"/saved/vorlith_*.deb)
fi

apt_get install --reinstall --allow-downgrades "$deb" >"$work/install.log" 2>&1; status=$?
check "apt-get installs the package" 0 $status
[ $status -eq 0 ] || { cat "$work/install.log"; finish; }
check "installed version" "ii $version" "$(installed_status)$(dpkg-query -W -f='${Version}' vorlith)"
check "vorlith-cli on the path" /usr/bin/vorlith-cli "$(command -v vorlith-cli)"
check "installed vorlith-cli tells the package's version" "vorlith-cli $version" "$(vorlith-cli --version)"

succeeds "desktop-file-validate accepts the desktop entry" desktop-file-validate /usr/share/applications/vorlith.desktop
succeeds "appstreamcli accepts the AppStream file" appstreamcli validate --no-net "$metainfo"

# The installed command-line program: a split and a join that gives the input back.
head -c 5000 /dev/urandom >"$work/input.bin"
out=$(vorlith-cli split "$work/input.bin" "$work/set.zip" 2 </dev/null); status=$?
check "installed vorlith-cli splits" 0 $status
check "split's last lines" "Finished! Total of 4 K bytes written.
Manifest: $work/set.sfv written (3 parts)." "$(tail -2 <<<"$out")"
out=$(vorlith-cli join "$work/set.1" "$work/joined.bin" </dev/null); status=$?
check "installed vorlith-cli joins" 0 $status
check "joined file equals the input" "$(sha256sum <"$work/input.bin")" "$(sha256sum <"$work/joined.bin")"

# The installed windowed program at a virtual X display: its main window, then its user guide
# from where the package put it, then Quit (Alt+Q) ends it with status 0.
window() { # TITLE: waits for a window of that title and prints its id
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp 8>"$work/display" >/dev/null 2>&1 &
display_server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
QT_QPA_PLATFORM=xcb /usr/bin/vorlith >"$work/vorlith.log" 2>&1 &
program=$!
main=$(window 'Welcome\.\.\.')
check "installed vorlith shows its main window" 1 "$([ -n "$main" ] && echo 1)"
if [ -n "$main" ]; then
    xdotool windowfocus --sync "$main" key alt+h
    check "its Help opens the installed user guide" 1 "$([ -n "$(window 'Vorlith Help')" ] && echo 1)"
    xdotool windowfocus --sync "$main" key alt+q
    timeout 30 tail --pid=$program -f /dev/null
    kill $program 2>/dev/null && echo "vorlith did not end after Quit"
else
    kill $program
fi
wait $program; status=$?
program=
check "Quit ends it with status 0" 0 $status
[ $status -eq 0 ] || cat "$work/vorlith.log"
kill $display_server
display_server=

# Purged, nothing of it is left: no package record, none of its files, none of its folders.
apt_get purge vorlith >"$work/purge.log" 2>&1; status=$?
check "apt-get purges the package" 0 $status
[ $status -eq 0 ] || cat "$work/purge.log"
check "no package record after the purge" "" "$(installed_status)"
left=$(while read -r path; do [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"; done <"$work/contents")
check "no installed file left" "" "$left"
check "no folder of its own left" "" "$(ls -d /usr/share/vorlith /usr/share/doc/vorlith 2>/dev/null)"
check "no maintainer files left" "" "$(ls /var/lib/dpkg/info/vorlith.* 2>/dev/null)"
finish
