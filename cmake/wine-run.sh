#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM [ARGUMENT...]
# The Wine prefix is $WINEPREFIX (required: tests use one of their own in the build folder). No
# display is used unless $VORLITH_WINE_DISPLAY names one (the window tests' virtual X display), and
# Wine's debug channels are quiet.
# A Wine that cannot start fails with its own message and a non-zero status.
set -euo pipefail

: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix to run in}"
wine=${VORLITH_WINE:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ]; then
    echo "wine-run.sh: $wine not found: install the Debian package wine64" >&2
    exit 127
fi

export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install offers, and no menu entries or file types written to $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Names and arguments pass between Linux and Windows as UTF-8, whatever the caller's locale.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${VORLITH_WINE_DISPLAY:-}" ]; then
    export DISPLAY=$VORLITH_WINE_DISPLAY
fi
# A closed standard input would be taken by one of Wine's own files.
{ : <&0; } 2>/dev/null || exec </dev/null
exec "$wine" "$@"
