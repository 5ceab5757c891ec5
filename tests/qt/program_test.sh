#!/usr/bin/env bash
# The windowed program as a person starts it: without a display it says what to do instead; asked
# to end by the system, it ends like Quit does, with exit status 0.
set -u
vorlith=$1
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}

message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vorlith" 2>&1); status=$?
check "no display: status" 1 $status
check "no display: names xvfb-run and the program" 1 "$(grep -cF "xvfb-run $vorlith" <<<"$message")"
check "no display: names vorlith-cli" 1 "$(grep -c 'vorlith-cli --help' <<<"$message")"

for signal in TERM INT; do
    QT_QPA_PLATFORM=offscreen "$vorlith" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    kill -s $signal $pid
    wait $pid; status=$?
    check "SIG$signal ends the program with 0" 0 $status
done

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
