#!/usr/bin/env bash
# vorlith-cli as a script uses it: arguments, exit status, standard output and the prompt answered
# from standard input.
set -u
cli=$1
dir=$(mktemp -d)
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}

head -c 3000 /dev/urandom > "$dir/input.bin"
out=$("$cli" split "$dir/input.bin" "$dir/data.zip" 1 </dev/null); status=$?
check "split status" 0 $status
check "split lines" "Copying 2 K bytes...
File: $dir/data.1 written (1 K bytes written)
File: $dir/data.2 written (1 K bytes written)
File: $dir/data.3 written (1 K bytes written)
File: $dir/data.4 written (0 K bytes written)
Finished! Total of 2 K bytes written." "$out"
check "parts" "$(cat "$dir/input.bin" | od -An -tx1)" "$(cat "$dir"/data.{1,2,3} | od -An -tx1)"

out=$("$cli" split "$dir/input.bin" "$dir/data.zip" </dev/null); status=$?
check "default block count" "0 File: $dir/data.1 written (3 K bytes written)" "$status $(sed -n 2p <<<"$out")"

out=$("$cli" split "$dir/input.bin" "" </dev/null); status=$?
check "empty output" "1 Error: you have not specified an output filename." "$status $out"

chmod a-w "$dir/data.1"
out=$(printf 'a\n' | "$cli" split "$dir/input.bin" "$dir/data.zip" 2>"$dir/err"); status=$?
check "abandoned status" 1 $status
check "abandoned lines" "Copying 2 K bytes..." "$out"
check "prompt" "File Create Error Try again? [R]etry, [A]bort, [C]ancel? " "$(cat "$dir/err")"

rm -f "$dir"/data.{2,3,4} # left from the first split; they would extend the set
out=$("$cli" join "$dir/data.3" "$dir/joined.bin" </dev/null); status=$?
check "join status" 0 $status
check "join lines" "Writing file: $dir/joined.bin
File part: $dir/data.1 read (2 K bytes).
Output file: $dir/joined.bin written (2 K bytes)." "$out"
cmp -s "$dir/input.bin" "$dir/joined.bin"; check "joined equals input" 0 $?

out=$("$cli" join "" "$dir/none.bin" </dev/null); status=$?
check "join empty field" "1 " "$status $out"
out=$("$cli" join "$dir/missing.1" "$dir/none.bin" </dev/null); status=$?
check "join missing part 1" "1 Error: Part 1 file does not exist." "$status $out"
[ -e "$dir/none.bin" ]; check "no output created" 1 $?

chmod a-w "$dir/joined.bin"
out=$("$cli" join "$dir/data.1" "$dir/joined.bin" </dev/null 2>"$dir/err"); status=$?
check "join prompt cancelled by end of input" "1 " "$status $out"
check "join prompt" "File Create Error File access error. Try again? [R]etry, [A]bort, [C]ancel? " "$(head -c 80 "$dir/err")"

"$cli" >/dev/null 2>&1; check "no arguments" 2 $?
"$cli" join a >/dev/null 2>&1; check "join too few" 2 $?
"$cli" split a >/dev/null 2>&1; check "too few" 2 $?
"$cli" split a b c d >/dev/null 2>&1; check "too many" 2 $?
"$cli" --help | grep -q "vorlith-cli split INPUT OUTPUT"; check "help" 0 $?

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
