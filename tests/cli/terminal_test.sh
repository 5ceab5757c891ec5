#!/usr/bin/env bash
# vorlith-cli's progress line as a person at a terminal sees it, and as a script that redirects
# standard error does not: the program runs on a terminal of its own (script, util-linux), and what
# it writes there is taken apart into its progress lines, the blanks that take them away, and its
# status lines.
#   terminal_test.sh CLI                        the program built for this system
#   terminal_test.sh --windows RUNNER CLI.exe   the Windows program under Wine (RUNNER, with
#                                               $WINEPREFIX): --progress and --quiet without a
#                                               terminal, names in the Windows style
set -u
windows=false
if [ "${1:-}" == --windows ]; then
    windows=true
    shift
fi
cli=("$@")
if $windows; then
    dir=$(mktemp -d "$WINEPREFIX/drive_c/vorlith-terminal-XXXXXX")
else
    dir=$(mktemp -d)
fi
reader=""
trap '[ -n "$reader" ] && kill "$reader" 2>/dev/null; rm -rf "$dir"' EXIT
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}
# name PATH: PATH as the program names it (C:\... inside the Wine prefix's drive_c).
name() {
    if $windows; then
        local path=${1#"$WINEPREFIX/drive_c"}
        printf 'C:%s' "${path//\//\\}"
    else
        printf '%s' "$1"
    fi
}
python=$(command -v python3)

# The parts of a set of 6 MiB in parts of 1 MiB.
head -c $((6 << 20)) /dev/urandom >"$dir/input.bin"
"${cli[@]}" split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" 1M </dev/null >"$dir/split-lines" 2>&1
check "the set is split" 0 $?
join_lines="Writing file: $(name "$dir/joined.bin")"
for number in 1 2 3 4 5 6 7; do
    kb=1024
    [ $number == 7 ] && kb=0
    join_lines+=$'\n'"File part: $(name "$dir/data.$number") read ($kb K bytes)."
done
join_lines+=$'\n'"Output file: $(name "$dir/joined.bin") written (6144 K bytes)."

# progress_parts FILE: what a terminal received, taken apart: "line: TEXT" for each status line,
# "drawn: TEXT" for each drawing of the progress line, "cleared" where it was taken away; "stray:
# TEXT" for anything else, a status line written over a progress line that was not taken away
# first among it.
progress_parts() {
    "$python" - "$1" <<'EOF'
import re, sys
raw = open(sys.argv[1], "rb").read().decode("utf-8", "replace").replace("\r\n", "\n")
shown = False
for cleared, drawn, line in re.findall(r"(\r +\r)|\r([^\r\n]*)|([^\r\n]*\n)", raw):
    if cleared:
        print("cleared")
        shown = False
    elif drawn:
        print("drawn: " + drawn.rstrip(" "))
        shown = True
    elif line:
        print(("stray: " if shown else "line: ") + line.rstrip("\n"))
EOF
}

if ! $windows; then
    # A join into a pipe that is read slowly (6 MiB in about 3 s): the line shows many times, and
    # goes before every status line.
    mkfifo "$dir/joined.bin"
    "$python" -c '
import sys, time
with open(sys.argv[1], "rb") as pipe:
    while pipe.read(128 << 10):
        time.sleep(0.06)
' "$dir/joined.bin" &
    reader=$!
    script -qfec "$(printf '%q ' "${cli[@]}" join "$dir/data.1" "$dir/joined.bin")" /dev/null </dev/null \
        >"$dir/terminal"
    check "join at a terminal: exit status" 0 $?
    wait "$reader"
    reader=""
    parts=$(progress_parts "$dir/terminal")
    check "join at a terminal: the status lines, each after the progress line was taken away" "$join_lines" \
        "$(sed -n 's/^line: //p' <<<"$parts")"
    check "join at a terminal: no status line over a progress line" "" "$(grep '^stray' <<<"$parts")"
    drawn=$(grep -c '^drawn: ' <<<"$parts")
    [ "$drawn" -ge 4 ]; check "join at a terminal: the progress line came again and again ($drawn times)" 0 $?
    check "join at a terminal: the progress line is gone at the end" cleared "$(grep -v '^line: ' <<<"$parts" | tail -n 1)"
    check "join at a terminal: every progress line holds the figures" "" "$(grep '^drawn: ' <<<"$parts" |
        grep -vE '^drawn: [0-9]+ %  [0-9.]+ [KM] bytes of 6.0 M bytes  ([0-9.]+ [KM] bytes per second  )?([0-9]+ s left  )?data\.[1-7] of 7$')"
    grep -qE '^drawn: .* bytes per second' <<<"$parts"; check "join at a terminal: the rate after a second" 0 $?
    rm "$dir/joined.bin"

    # Standard error redirected: no progress at all, the status lines as ever.
    script -qfec "$(printf '%q ' "${cli[@]}" join "$dir/data.1" "$dir/joined.bin") 2>$(printf '%q' "$dir/err")" \
        /dev/null </dev/null >"$dir/terminal"
    check "standard error redirected: exit status" 0 $?
    check "standard error redirected: nothing on it" "" "$(cat "$dir/err")"
    check "standard error redirected: the status lines on the terminal, alone" "$join_lines" \
        "$(sed -n 's/^line: //p' <(progress_parts "$dir/terminal"))"
    check "standard error redirected: no progress line" "" "$(grep -v '^line: ' <(progress_parts "$dir/terminal"))"
    rm "$dir/joined.bin"

    # --quiet at a terminal: neither the progress nor the status lines of work done; an error stays.
    script -qfec "$(printf '%q ' "${cli[@]}" --quiet join "$dir/data.1" "$dir/joined.bin")" /dev/null </dev/null \
        >"$dir/terminal"
    check "--quiet at a terminal: exit status" 0 $?
    check "--quiet at a terminal: nothing written" "" "$(cat "$dir/terminal")"
    cmp -s "$dir/input.bin" "$dir/joined.bin"; check "--quiet at a terminal: the join was made" 0 $?
    script -qfec "$(printf '%q ' "${cli[@]}" -q split "$dir/missing.bin" "$dir/other.zip")" /dev/null </dev/null \
        >"$dir/terminal"
    check "--quiet at a terminal: the error's exit status" 1 $?
    check "--quiet at a terminal: the error line" "line: Error: Input file does not exist." \
        "$(progress_parts "$dir/terminal")"
    rm "$dir/joined.bin"
fi

rm -f "$dir/joined.bin"
# --progress where standard error is no terminal: the line there all the same, gone at the end;
# the status lines on standard output as ever.
out=$("${cli[@]}" --progress join "$(name "$dir/data.1")" "$(name "$dir/joined.bin")" </dev/null 2>"$dir/err" |
    tr -d '\r'; exit "${PIPESTATUS[0]}")
check "--progress: exit status" 0 $?
check "--progress: the status lines" "$join_lines" "$out"
parts=$(progress_parts "$dir/err")
grep -qE '^drawn: [0-9]+ %  .* bytes of 6.0 M bytes' <<<"$parts"; check "--progress: the progress line on standard error" 0 $?
check "--progress: gone at the end" cleared "$(tail -n 1 <<<"$parts")"
check "--progress: nothing else on standard error" "" "$(grep -v '^drawn: \|^cleared$' <<<"$parts")"

# Without a terminal and without --progress: nothing on standard error.
rm -f "$dir/joined.bin"
"${cli[@]}" join "$(name "$dir/data.1")" "$(name "$dir/joined.bin")" </dev/null >/dev/null 2>"$dir/err"
check "no terminal: exit status" 0 $?
check "no terminal: nothing on standard error" "" "$(cat "$dir/err")"

# --quiet --progress: the progress line alone.
rm -f "$dir/joined.bin"
out=$("${cli[@]}" --quiet --progress join "$(name "$dir/data.1")" "$(name "$dir/joined.bin")" </dev/null 2>"$dir/err")
check "--quiet --progress: no status line" "" "$out"
grep -q '^drawn: ' <(progress_parts "$dir/err"); check "--quiet --progress: the progress line" 0 $?

# --quiet keeps the errors and the exit status.
out=$("${cli[@]}" --quiet join "$(name "$dir/missing.1")" "$(name "$dir/joined.bin")" </dev/null 2>"$dir/err" |
    tr -d '\r'; exit "${PIPESTATUS[0]}")
check "--quiet: the error's exit status" 1 $?
check "--quiet: the error line" "Error: Part 1 file does not exist." "$out"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
