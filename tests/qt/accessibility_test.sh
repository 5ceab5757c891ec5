#!/usr/bin/env bash
# The windowed program through AT-SPI, the interface screen readers use: a D-Bus session of its
# own, in which the AT-SPI bus and registry start on demand. accessibility_test.py starts a virtual
# X server and the program on it under the platform that talks to AT-SPI (xcb), and does the checking.
# Exit status 77 (skipped) when a tool is missing, unless VORLITH_REQUIRE_ALL_TESTS is set, where
# a missing tool fails the test.
set -u
vorlith=$1
script=$(dirname "$0")/accessibility_test.py

# The Debian interpreter, which python3-pyatspi serves, before any other python3 on the path.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)

missing=()
command -v Xvfb >/dev/null || missing+=("Xvfb (xvfb)")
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

# The AT-SPI bus's socket lies in the runtime folder (else in one fixed place under the home
# folder): a folder of this run's own keeps runs at the same time apart.
runtime=$(mktemp -d) || exit 1

# Everything runs in a session of its own, so that whatever the run starts (the X server, both
# buses, the registry, the program) is ended with it, also when the test fails or is stopped.
setsid env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$python" "$script" "$vorlith" &
session=$!
end_session() {
    kill -KILL -- -"$session" 2>/dev/null
    pkill -KILL -s "$session" 2>/dev/null
    rm -rf "$runtime"
}
trap end_session EXIT
trap 'exit 1' INT TERM
wait "$session"
