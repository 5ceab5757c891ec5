# The checks of the package tests, sourced by each: check compares, finish reports and ends.
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}
# finish: the count of passed and failed checks; the exit status is 1 when one failed.
finish() {
    echo "$passes passed, $failures failed"
    [ $failures -eq 0 ]
    exit
}
