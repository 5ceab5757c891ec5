#!/usr/bin/env bash
# What the windowed program tells the desktop over the session bus (the launcher entry's progress,
# notifications), in a D-Bus session of its own that dbus-monitor records; desktop_signals_test.py
# starts a virtual X server and the program, and does the checking. Exit status 77 (skipped) when a
# tool is missing, unless VORLITH_REQUIRE_ALL_TESTS is set, where a missing tool fails the test.
set -u
vorlith=$1
script=$(dirname "$0")/desktop_signals_test.py

# The Debian interpreter, whose GObject bindings the stand-in notification service uses.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3)

missing=()
command -v Xvfb >/dev/null || missing+=("Xvfb (xvfb)")
command -v dbus-run-session >/dev/null || missing+=("dbus-run-session (dbus-daemon)")
command -v dbus-monitor >/dev/null || missing+=("dbus-monitor (dbus-bin)")
command -v xdotool >/dev/null || missing+=("xdotool")
{ [ -n "$python" ] && "$python" -c 'import pyatspi; from gi.repository import Gio' 2>/dev/null; } ||
    missing+=("GObject bindings (python3-gi, python3-pyatspi)")
if [ ${#missing[@]} -gt 0 ]; then
    if [ -n "${VORLITH_REQUIRE_ALL_TESTS:-}" ] && [ "${VORLITH_REQUIRE_ALL_TESTS}" != 0 ]; then
        echo "FAIL missing, and VORLITH_REQUIRE_ALL_TESTS is set: ${missing[*]}"
        exit 1
    fi
    echo "skipped: missing ${missing[*]}"
    exit 77
fi

runtime=$(mktemp -d) || exit 1
# Everything runs in a session of its own, ended with the test.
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
