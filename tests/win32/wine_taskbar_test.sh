#!/usr/bin/env bash
# Runs the taskbar button's tests (RUNNER PROGRAM.exe) with the debug channel of Wine's taskbar list
# on, and checks what it logged: the real vorlith.exe that one test starts reached Wine's own
# ITaskbarList3 (its methods are stubs that log their first call each): the state set when the
# button was made, then a value while the split ran.
#   wine_taskbar_test.sh RUNNER PROGRAM.exe
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
WINEDEBUG=fixme+explorerframe "$@" 2>"$log"
status=$?
grep -v 'fixme:explorerframe' "$log" >&2
calls=$(grep -o 'taskbar_list_Set[A-Za-z]*.*\(flags [0-9]*\|ullCompleted [0-9a-f]*\)' "$log")
failures=0
expect() { # name, pattern
    if grep -q -- "$2" <<<"$calls"; then echo "ok: $1"; else echo "FAIL $1: no call like '$2' reached Wine's taskbar list"; failures=$((failures + 1)); fi
}
expect "the state told when the button was made (no progress yet)" 'SetProgressState.*flags 0'
expect "the progress's value while the split ran" 'SetProgressValue.*ullCompleted'
[ "$status" -eq 0 ] && [ "$failures" -eq 0 ]
