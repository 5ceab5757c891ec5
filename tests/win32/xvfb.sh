#!/usr/bin/env bash
# The virtual X display of the Windows window tests:
#   xvfb.sh start STATE          starts Xvfb on a free display; STATE is a folder for its number and pid
#   xvfb.sh run STATE COMMAND... runs COMMAND with that display (a Wine runner: as VORLITH_WINE_DISPLAY)
#   xvfb.sh stop STATE           ends it
set -euo pipefail

fail() {
    echo "xvfb.sh: $*" >&2
    exit 1
}

state=${2:?usage: xvfb.sh start|run|stop STATE [COMMAND...]}
case "$1" in
start)
    command -v Xvfb >/dev/null || fail "Xvfb not found: install the Debian package xvfb"
    mkdir -p "$state"
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    # Xvfb tells the display it chose, once it takes clients, on the descriptor -displayfd names.
    rm -f "$state/number"
    mkfifo "$state/number"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/number" >"$state/log" 2>&1 </dev/null &
    echo $! >"$state/pid"
    read -r -t 30 display <"$state/number" || { cat "$state/log" >&2; fail "Xvfb did not start"; }
    rm -f "$state/number"
    echo ":$display" >"$state/display"
    echo "Xvfb runs on :$display"
    ;;
run)
    shift 2
    [ -f "$state/display" ] || fail "no virtual display: xvfb.sh start did not run"
    VORLITH_WINE_DISPLAY=$(cat "$state/display") exec "$@"
    ;;
stop)
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || echo "no Xvfb was running"
    rm -f "$state/pid" "$state/display"
    ;;
*) fail "usage: xvfb.sh start|run|stop STATE [COMMAND...]" ;;
esac
