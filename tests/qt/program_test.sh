#!/usr/bin/env bash
# The windowed program as a person starts it: without a display it says what to do instead; asked
# to end by the system, it ends like Quit does, with exit status 0, also when started with a file;
# --help and --version answer without a window; arguments that it does not understand end it with
# the usage and exit status 2 before any window.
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

# --help and --version are answered as vorlith-cli answers them: on the standard output, with exit
# status 0, and with no display needed; also after an option of Qt's own.
usage='Usage: vorlith [FILE | --split FILE | --join PART-OR-MANIFEST]'
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vorlith" --help 2>/dev/null); status=$?
check "--help: status" 0 $status
check "--help: the usage first" "$usage" "$(head -n 1 <<<"$help")"
check "--help: names --version" 1 "$(grep -c -- '--version: ' <<<"$help")"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vorlith" --version 2>/dev/null); status=$?
check "--version" "0 1" "$status $(grep -cE '^vorlith [0-9]+\.[0-9]+$' <<<"$version")"
version=$(QT_QPA_PLATFORM=offscreen "$vorlith" -platform offscreen --version 2>/dev/null); status=$?
check "--version after -platform" "0 1" "$status $(grep -cE '^vorlith [0-9]+\.[0-9]+$' <<<"$version")"

# handles SIGNAL PID: true once the program itself (not the shell that starts it) catches SIGNAL:
# its bit in the caught-signals mask that the system shows for the process.
handles() {
    local number mask
    number=$(kill -l "$1") || return 1
    [ "$(readlink "/proc/$2/exe")" == "$(readlink -f "$vorlith")" ] || return 1
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$2/status") || return 1
    [ -n "$mask" ] && (((16#$mask >> (number - 1)) & 1))
}

# ends_on SIGNAL ARGUMENT...: the program started with ARGUMENTs, then sent SIGNAL.
ends_on() {
    local signal=$1 pid waited=0 status
    shift
    QT_QPA_PLATFORM=offscreen "$vorlith" "$@" >/dev/null 2>&1 &
    pid=$!
    # The signal goes once the program has set up its handler; a program that never does (or
    # ends first) fails here after a generous wait instead of being signalled too early.
    until handles $signal $pid 2>/dev/null || ! kill -0 $pid 2>/dev/null || [ $waited -ge 1200 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    check "SIG$signal $*: the program catches it" yes "$(handles $signal $pid 2>/dev/null && echo yes || echo no)"
    kill -s $signal $pid
    wait $pid; status=$?
    check "SIG$signal $*: ends the program with 0" 0 $status
}

for signal in TERM INT; do
    ends_on $signal
done
# Started with a file, and with an option of Qt's own, which Qt takes out before the program reads
# its arguments.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf data >"$dir/Grüße.bin"
ends_on TERM -platform offscreen "$dir/Grüße.bin"

while IFS='|' read -r arguments error; do
    read -ra words <<<"$arguments"
    message=$(QT_QPA_PLATFORM=offscreen "$vorlith" "${words[@]}" 2>&1 >/dev/null); status=$?
    check "$arguments: status" 2 $status
    # The last lines: Qt may have warned about the session before.
    check "$arguments: the error and the usage" "$error"$'\n'"$usage" "$(tail -n 2 <<<"$message")"
done <<'CASES'
--bogus|vorlith: unknown option --bogus
one two|vorlith: one file at a time
--join|vorlith: --join takes a file
CASES

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
