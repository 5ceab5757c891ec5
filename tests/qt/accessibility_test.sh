#!/usr/bin/env bash
# The windowed program through AT-SPI, the interface screen readers use: a D-Bus session of its
# own, the accessibility bus that it starts on demand, a virtual X display, and the program under
# the platform that talks to AT-SPI (xcb). accessibility_test.py does the checking.
# Exit status 77 (skipped) when a tool is missing, unless VORLITH_REQUIRE_ALL_TESTS is set, where
# a missing tool fails the test.
set -u
vorlith=$1
script=$(dirname "$0")/accessibility_test.py

# The Debian interpreter, which python3-pyatspi serves, before any other python3 on the path.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)

missing=()
command -v xvfb-run >/dev/null || missing+=("xvfb-run (xvfb)")
command -v dbus-run-session >/dev/null || missing+=("dbus-run-session (dbus-daemon)")
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=("at-spi-bus-launcher (at-spi2-core)")
{ [ -n "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null; } || missing+=("pyatspi (python3-pyatspi)")
if [ ${#missing[@]} -gt 0 ]; then
    if [ -n "${VORLITH_REQUIRE_ALL_TESTS:-}" ] && [ "${VORLITH_REQUIRE_ALL_TESTS}" != 0 ]; then
        echo "FAIL missing, and VORLITH_REQUIRE_ALL_TESTS is set: ${missing[*]}"
        exit 1
    fi
    echo "skipped: missing ${missing[*]}"
    exit 77
fi

# Everything runs in a session of its own, so that whatever the run starts (the X server, both
# buses, the registry, the program) is ended with it, also when the test fails or is stopped.
setsid env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$python" "$script" "$vorlith" &
session=$!
end_session() { kill -KILL -- -"$session" 2>/dev/null; pkill -KILL -s "$session" 2>/dev/null; }
trap end_session EXIT
trap 'exit 1' INT TERM
wait "$session"
