#!/usr/bin/env bash
# vorlith-cli as a script uses it: arguments, exit status, standard output and the prompt answered
# from standard input.
#   cli_test.sh CLI                        the program built for this system
#   cli_test.sh --windows RUNNER CLI.exe   the Windows program, run by RUNNER (Wine, with
#                                          $WINEPREFIX): every name is given in the Windows style,
#                                          on drive C: (the prefix's drive_c) and on Z: (the root)
set -u
windows=false
if [ "${1:-}" == --windows ]; then
    windows=true
    shift
fi
cli=("$@")
if $windows; then
    dir=$(mktemp -d "$WINEPREFIX/drive_c/vorlith-cli-XXXXXX")
else
    dir=$(mktemp -d)
fi
other=$(mktemp -d)
trap 'chmod -R u+w "$dir" "$other"; rm -rf "$dir" "$other"' EXIT
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}

# name PATH: PATH as the program names it; on Windows C:\... inside drive_c, Z:\... elsewhere.
name() {
    if ! $windows; then
        printf '%s' "$1"
        return
    fi
    local path=$1 drive=Z:
    case $path in
    "$WINEPREFIX/drive_c/"*) path=${path#"$WINEPREFIX/drive_c"} drive=C: ;;
    esac
    printf '%s%s' "$drive" "${path//\//\\}"
}
# run ARGUMENT...: the program's standard output, its line ends made "\n", and its exit status.
run() {
    "${cli[@]}" "$@" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
errors() {
    tr -d '\r' <"$dir/err"
}

head -c 3000 /dev/urandom > "$dir/input.bin"
out=$(run split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" 1 </dev/null); status=$?
check "split status" 0 $status
check "split lines" "Copying 2 K bytes...
File: $(name "$dir/data.1") written (1 K bytes written)
File: $(name "$dir/data.2") written (1 K bytes written)
File: $(name "$dir/data.3") written (1 K bytes written)
File: $(name "$dir/data.4") written (0 K bytes written)
Finished! Total of 2 K bytes written.
Manifest: $(name "$dir/data.sfv") written (4 parts)." "$out"
check "parts" "$(cat "$dir/input.bin" | od -An -tx1)" "$(cat "$dir"/data.{1,2,3} | od -An -tx1)"
# The manifest is an SFV file that a common checker verifies in the parts' folder.
# Where every test must run (VORLITH_REQUIRE_ALL_TESTS, set by ./build.sh test), a missing checker
# is a failure; elsewhere the check is left out with a word.
if command -v cksfv >/dev/null; then
    (cd "$dir" && cksfv -q -f data.sfv >/dev/null 2>&1); check "cksfv checks the manifest" 0 $?
elif [ -n "${VORLITH_REQUIRE_ALL_TESTS:-}" ]; then
    check "cksfv is installed (VORLITH_REQUIRE_ALL_TESTS is set)" installed missing
else
    echo "cksfv is not installed: the manifest is not checked by an SFV checker"
fi
out=$(run verify "$(name "$dir/data.2")" </dev/null); status=$?
check "verify" "0 OK: $(name "$dir/data.1")
OK: $(name "$dir/data.2")
OK: $(name "$dir/data.3")
OK: $(name "$dir/data.4")
The set is whole: 4 parts, 3000 bytes of input.bin." "$status $out"

# Splitting again into the same name removes the parts that the replaced manifest listed.
out=$(run split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" </dev/null); status=$?
check "default block count" "0 File: $(name "$dir/data.1") written (3 K bytes written)" "$status $(sed -n 2p <<<"$out")"
check "leftovers removed" "Removed $(name "$dir/data.2") to $(name "$dir/data.4"): left over from the set that this split replaced." \
    "$(tail -n 1 <<<"$out")"
[ -e "$dir/data.2" ]; check "leftover gone" 1 $?

out=$(run split "$(name "$dir/input.bin")" "" </dev/null); status=$?
check "empty output" "1 Error: you have not specified an output filename." "$status $out"

chmod a-w "$dir/data.1"
out=$(printf 'a\n' | run split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" 2>"$dir/err"); status=$?
check "abandoned status" 1 $status
check "abandoned lines" "Copying 2 K bytes..." "$out"
# The prompt's own text, then the system's reason naming the file, then the question.
check "prompt" "File Create Error Try again?" "$(errors | sed -n 1p)"
errors | sed -n 2p | grep -qF "$(name "$dir/data.1")"; check "prompt names the file" 0 $?
check "prompt question" "[R]etry, [A]bort, [C]ancel? " "$(errors | sed -n 3p)"

# The abandoned split left its manifest saying that the set is unfinished: no join takes it.
out=$(run join "$(name "$dir/data.1")" "$(name "$dir/joined.bin")" </dev/null); status=$?
check "join of an unfinished set" "1 Error: The split that wrote this set did not finish: $(name "$dir/data.sfv")" "$status $out"
[ -e "$dir/joined.bin" ]; check "no output for an unfinished set" 1 $?
out=$(run verify "$(name "$dir/data.1")" </dev/null); status=$?
check "verify of an unfinished set" "1 Error: The split that wrote this set did not finish: $(name "$dir/data.sfv")" "$status $out"

chmod u+w "$dir/data.1"
run split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" </dev/null >/dev/null
out=$(run join "$(name "$dir/data.3")" "$(name "$dir/joined.bin")" </dev/null); status=$?
check "join status" 0 $status
check "join lines" "Writing file: $(name "$dir/joined.bin")
File part: $(name "$dir/data.1") read (2 K bytes).
Output file: $(name "$dir/joined.bin") written (2 K bytes)." "$out"
cmp -s "$dir/input.bin" "$dir/joined.bin"; check "joined equals input" 0 $?

# An existing output file is replaced only when a person says yes on a terminal, or with --force;
# a script's input is no answer.
printf precious >"$dir/precious.txt"
out=$(printf 'y\n' | run join "$(name "$dir/data.3")" "$(name "$dir/precious.txt")" 2>"$dir/err"); status=$?
check "existing output kept without a terminal" "1 Kept the existing output file: $(name "$dir/precious.txt")" \
    "$status $out"
check "the question, and why it is answered no" "Output file already exists:
$(name "$dir/precious.txt")
Replace it?
[Y]es, [N]o? no: the standard input is no terminal (--force answers yes)" "$(errors)"
check "existing output unchanged" precious "$(cat "$dir/precious.txt")"
out=$(run join --force "$(name "$dir/data.3")" "$(name "$dir/precious.txt")" </dev/null 2>"$dir/err"); status=$?
check "--force replaces it" "0 Output file: $(name "$dir/precious.txt") written (2 K bytes)." \
    "$status $(tail -n 1 <<<"$out")"
cmp -s "$dir/input.bin" "$dir/precious.txt"; check "replaced by the join" 0 $?
check "--force asks nothing" "" "$(errors)"
"${cli[@]}" split --force "$(name "$dir/input.bin")" "$(name "$dir/forced.zip")" >/dev/null 2>&1 </dev/null
check "--force is for join" 2 $?
if ! $windows; then
    # on_terminal ANSWER COMMAND...: COMMAND's exit status, its standard input a terminal on which
    # ANSWER is typed, its standard error in $dir/err.
    on_terminal() {
        python3 -c '
import os, pty, subprocess, sys
master, terminal = pty.openpty()
with open(sys.argv[2], "wb") as err:
    program = subprocess.Popen(sys.argv[3:], stdin=terminal, stdout=subprocess.DEVNULL, stderr=err)
os.close(terminal)
os.write(master, sys.argv[1].encode() + b"\n")
status = program.wait(timeout=60)
os.close(master)
sys.exit(status)' "$1" "$dir/err" "${@:2}"
    }
    printf precious >"$dir/precious.txt"
    on_terminal n "${cli[@]}" join "$dir/data.3" "$dir/precious.txt"
    check "asked on a terminal: no" "1 precious" "$? $(cat "$dir/precious.txt")"
    check "asked on a terminal: the question" "Output file already exists:
$dir/precious.txt
Replace it?
[Y]es, [N]o? " "$(errors)"
    on_terminal yes "${cli[@]}" join "$dir/data.3" "$dir/precious.txt"
    check "asked on a terminal: yes" 0 $?
    cmp -s "$dir/input.bin" "$dir/precious.txt"; check "replaced after yes" 0 $?
    # What is not a plain file is written to as before, without a question.
    out=$(run join "$dir/data.3" /dev/null </dev/null 2>"$dir/err"); status=$?
    check "a device is no file to ask about" "0 Output file: /dev/null written (2 K bytes)." \
        "$status $(tail -n 1 <<<"$out")$(errors)"
fi

# A split of a part or the manifest of the set that its output names is refused before anything
# is written: it would write over its own input and remove the rest of its set.
for own in data.1 data.sfv; do
    out=$(run split "$(name "$dir/$own")" "$(name "$dir/data.zip")" 1 </dev/null); status=$?
    check "split of its own set's $own" "1 Error: Input file belongs to the set that this split would write." \
        "$status $out"
done
cmp -s "$dir/input.bin" "$dir/data.1"; check "its own set kept" 0 $?

out=$(run join "" "$(name "$dir/none.bin")" </dev/null 2>"$dir/err"); status=$?
check "join empty part 1" "2 vorlith-cli: join: PART1 is empty" "$status $out$(errors | head -1)"
out=$(run join "$(name "$dir/data.1")" "" </dev/null 2>"$dir/err"); status=$?
check "join empty output" "2 vorlith-cli: join: OUTPUT is empty" "$status $out$(errors | head -1)"
out=$(run join "$(name "$dir/missing.1")" "$(name "$dir/none.bin")" </dev/null); status=$?
check "join missing part 1" "1 Error: Part 1 file does not exist." "$status $out"
[ -e "$dir/none.bin" ]; check "no output created" 1 $?

# A damaged part stops the join, which removes its output; without a manifest the join warns.
# The byte at offset 100 becomes another one: the input is random, so a fixed byte may be there already.
byte=$(od -An -tu1 -j100 -N1 "$dir/data.1" | tr -d ' ')
printf "\\$(printf '%03o' $(((byte + 1) % 256)))" | dd of="$dir/data.1" bs=1 seek=100 conv=notrunc 2>/dev/null
out=$(run join "$(name "$dir/data.1")" "$(name "$dir/bad.bin")" </dev/null); status=$?
check "join of a damaged part" "1 Error: Part 1 file is damaged or from another set: $(name "$dir/data.1")" \
    "$status $(sed -n 2p <<<"$out" | sed 's/ has CRC.*//')"
check "damaged output removed" "Removed the unfinished output file: $(name "$dir/bad.bin")" "$(tail -n 1 <<<"$out")"
[ -e "$dir/bad.bin" ]; check "no output of a damaged set" 1 $?
# Joined to standard output, what went down the pipe cannot be taken back: the last line says so.
"${cli[@]}" join "$(name "$dir/data.1")" - </dev/null 2>"$dir/err" | cat >/dev/null; status=${PIPESTATUS[0]}
check "damaged part to standard output" \
    "1 Error: The output stream holds an unfinished join, which cannot be taken back: -" "$status $(errors | tail -n 1)"
out=$(run verify "$(name "$dir/data.1")" </dev/null); status=$?
check "verify of a damaged set" "1 The set is not whole." "$status $(tail -n 1 <<<"$out")"
cp "$dir/input.bin" "$dir/data.1"
rm "$dir/data.sfv"
cp "$dir/input.bin" "$dir/data.3"
out=$(run join "$(name "$dir/data.1")" "$(name "$dir/gap.bin")" </dev/null); status=$?
check "join warns of a gap" "1 Warning: $(name "$dir/data.3") was not joined: $(name "$dir/data.2") is missing before it." \
    "$status $(tail -n 1 <<<"$out")"
out=$(run join "$(name "$dir/data.1")" "$(name "$dir/data.7")" </dev/null); status=$?
check "output named like a part" "1 Error: Output file is one of the part files." "$status $out"
[ -e "$dir/data.7" ]; check "no part made by the join" 1 $?
out=$(run join "$(name "$dir/data.1")" "$(name "$dir/data.sfv")" </dev/null); status=$?
check "output named like the manifest" "1 Error: Output file is one of the part files." "$status $out"

chmod a-w "$dir/joined.bin"
out=$(run join --force "$(name "$dir/data.1")" "$(name "$dir/joined.bin")" </dev/null 2>"$dir/err"); status=$?
check "join prompt cancelled by end of input" "1 " "$status $out"
check "join prompt" "File Create Error File access error. Try again?" "$(errors | head -1)"

# Words and capitals answer the prompt as letters do; Retry after the cause is gone goes on.
chmod a-w "$dir/data.1"
out=$( (printf ' Abort \n' | run split "$(name "$dir/input.bin")" "$(name "$dir/data.zip")" 1 2>/dev/null); echo " $?")
check "answer as a word" "Copying 2 K bytes... 1" "$(tr '\n' ' ' <<<"$out" | sed 's/ *$//;s/  */ /g')"

# A file of several MiB, cut into parts of 1423 blocks and joined again, in each folder.
round_trip() { # folder, base name of the set
    local folder=$1 base=$2
    head -c 5243003 /dev/urandom >"$folder/big.bin"
    out=$(run split "$(name "$folder/big.bin")" "$(name "$folder/$base.zip")" </dev/null); status=$?
    check "split of $(name "$folder/big.bin")" "0 Copying 5120 K bytes...
File: $(name "$folder/$base.1") written (1423 K bytes written)
File: $(name "$folder/$base.2") written (1423 K bytes written)
File: $(name "$folder/$base.3") written (1423 K bytes written)
File: $(name "$folder/$base.4") written (852 K bytes written)
Finished! Total of 5120 K bytes written.
Manifest: $(name "$folder/$base.sfv") written (4 parts)." "$status $out"
    out=$(run join "$(name "$folder/$base.1")" "$(name "$folder/$base.joined")" </dev/null); status=$?
    check "join into $(name "$folder/$base.joined")" "0 Writing file: $(name "$folder/$base.joined")
File part: $(name "$folder/$base.1") read (1423 K bytes).
File part: $(name "$folder/$base.2") read (1423 K bytes).
File part: $(name "$folder/$base.3") read (1423 K bytes).
File part: $(name "$folder/$base.4") read (851 K bytes).
Output file: $(name "$folder/$base.joined") written (5120 K bytes)." "$status $out"
    cmp -s "$folder/big.bin" "$folder/$base.joined"; check "round trip of $base" 0 $?
}
round_trip "$dir" set
round_trip "$other" "bäckup 日本"

# The joined bytes to standard output, the status lines to standard error.
"${cli[@]}" join "$(name "$dir/set.1")" - </dev/null 2>"$dir/err" | cat >"$dir/piped.bin"; status=${PIPESTATUS[0]}
check "join to standard output" 0 $status
cmp -s "$dir/big.bin" "$dir/piped.bin"; check "piped bytes equal the input" 0 $?
check "status lines on standard error" "Output file: - written (5120 K bytes)." "$(errors | tail -1)"

# A name that begins with a dash, after --.
cp "$dir/input.bin" "$dir/-dash.bin"
out=$(cd "$dir" && run -- split -dash.bin -dash.zip 1 </dev/null); status=$?
check "dash name after --" "0 Finished! Total of 2 K bytes written.
Manifest: -dash.sfv written (4 parts)." "$status $(tail -2 <<<"$out")"
cmp -s "$dir/-dash.bin" <(cat "$dir"/-dash.{1,2,3}); check "dash name parts" 0 $?

# Part sizes with a unit or a preset become whole blocks; --parts asks for a number of parts.
out=$(run split "$(name "$dir/big.bin")" "$(name "$dir/unit.zip")" 1.5M </dev/null); status=$?
check "size with a unit" "0 File: $(name "$dir/unit.1") written (1536 K bytes written)
Manifest: $(name "$dir/unit.sfv") written (4 parts)." "$status $(sed -n 2p <<<"$out")
$(tail -n 1 <<<"$out")"
out=$(run split "$(name "$dir/big.bin")" "$(name "$dir/floppy.zip")" floppy </dev/null); status=$?
check "preset" "0 File: $(name "$dir/floppy.1") written (1423 K bytes written)
Manifest: $(name "$dir/floppy.sfv") written (4 parts)." "$status $(sed -n 2p <<<"$out")
$(tail -n 1 <<<"$out")"
out=$(run split "$(name "$dir/input.bin")" "$(name "$dir/small.zip")" 2KB </dev/null); status=$?
check "size in powers of 1000 rounded down" "0 Manifest: $(name "$dir/small.sfv") written (4 parts)." \
    "$status $(tail -n 1 <<<"$out")"
out=$(run --parts 3 split "$(name "$dir/big.bin")" "$(name "$dir/thirds.zip")" </dev/null); status=$?
check "--parts" "0 File: $(name "$dir/thirds.1") written (1708 K bytes written)
File: $(name "$dir/thirds.2") written (1708 K bytes written)
File: $(name "$dir/thirds.3") written (1705 K bytes written)
Finished! Total of 5120 K bytes written.
Manifest: $(name "$dir/thirds.sfv") written (3 parts)." "$status $(tail -n +2 <<<"$out")"
cmp -s "$dir/big.bin" <(cat "$dir"/thirds.{1,2,3}); check "--parts parts" 0 $?
out=$(run split --parts=2 "$(name "$dir/input.bin")" "$(name "$dir/halves.zip")" </dev/null); status=$?
check "--parts= after the command" "0 Manifest: $(name "$dir/halves.sfv") written (2 parts)." \
    "$status $(tail -n 1 <<<"$out")"
out=$(run split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")" abc </dev/null); status=$?
check "a wrong block count as ever" "1 Error: Number of blocks not valid." "$status $out"
size_error() { # name, expected first line of standard error, argument...
    local what=$1 expected=$2
    shift 2
    out=$(run "$@" </dev/null 2>"$dir/err"); status=$?
    check "$what" "2 $expected" "$status $out$(errors | head -1)"
}
size_error "unknown unit" "vorlith-cli: split: size 4X: unknown unit; use K, M, G, KB, MB, GB or a number of 1 KiB blocks" \
    split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")" 4X
size_error "below one block" "vorlith-cli: split: size 0.5K: less than one block of 1 KiB" \
    split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")" 0.5K
size_error "too many parts" "vorlith-cli: split: --parts 3: an input of 3 blocks of 1 KiB makes no set of exactly 3 parts of whole blocks without an empty last part; try --parts 2" \
    --parts 3 split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")"
size_error "no parts" "vorlith-cli: split: --parts 0: give a number of parts from 1 to 2147483647" \
    --parts 0 split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")"
size_error "--parts with a size" "vorlith-cli: split --parts N takes INPUT OUTPUT and no SIZE, not 3 argument(s)" \
    --parts 2 split "$(name "$dir/input.bin")" "$(name "$dir/wrong.zip")" 5
size_error "--parts without a value" "vorlith-cli: --parts needs a value" split a b --parts
[ -e "$dir/wrong.1" ] || [ -e "$dir/wrong.sfv" ]; check "nothing written for a wrong size" 1 $?

# Recovery data: written by the split, checked and used by the reference client par2, and the
# reverse: par2's own files over a set's parts rebuild it through vorlith-cli.
mkdir "$dir/rec"
head -c 18000 /dev/urandom >"$dir/rec/input.bin"
out=$(run split --recovery 2 "$(name "$dir/rec/input.bin")" "$(name "$dir/rec/data.zip")" 4 </dev/null); status=$?
check "split with recovery" "0 Recovery: data.par2 and 2 volumes written; any 2 parts can be rebuilt.
Manifest: $(name "$dir/rec/data.sfv") written (5 parts)." "$status $(tail -2 <<<"$out")"
(cd "$dir/rec" && par2 verify -q data.par2 >/dev/null 2>&1); check "par2 verifies our recovery data" 0 $?
cp "$dir/rec/data.2" "$dir/rec/kept.2"
rm "$dir/rec/data.2" "$dir/rec/data.5"
(cd "$dir/rec" && par2 repair -q data.par2 >/dev/null 2>&1); check "par2 repairs from our recovery data" 0 $?
cmp -s "$dir/rec/data.2" "$dir/rec/kept.2"; check "par2 rebuilt part" 0 $?
rm "$dir/rec/data.1" "$dir/rec/data.3"
out=$(run join "$(name "$dir/rec/data.1")" "$(name "$dir/rec/joined.bin")" </dev/null); status=$?
check "join rebuilds" "0 Rebuilt $(name "$dir/rec/data.1") from the recovery data.
Rebuilt $(name "$dir/rec/data.3") from the recovery data." "$status $(head -2 <<<"$out")"
cmp -s "$dir/rec/input.bin" "$dir/rec/joined.bin"; check "join with rebuilt parts" 0 $?
rm "$dir/rec/data.par2" "$dir/rec"/data.vol*.par2
(cd "$dir/rec" && par2 create -q -n1 -c1 -s4096 data.par2 data.1 data.2 data.3 data.4 data.5 >/dev/null 2>&1)
check "par2 create" 0 $?
rm "$dir/rec/data.4"
out=$(run verify "$(name "$dir/rec/data.1")" </dev/null); status=$?
check "verify with par2's recovery data" "1 The recovery data can rebuild the broken part: vorlith-cli repair rebuilds them in place, and the join does before it joins.
The set is not whole." "$status $(tail -2 <<<"$out")"
out=$(run repair "$(name "$dir/rec/data.3")" </dev/null); status=$?
check "repair from par2's recovery data" "0 Missing: $(name "$dir/rec/data.4")
Rebuilt $(name "$dir/rec/data.4") from the recovery data.
The set is whole again." "$status $out"
"${cli[@]}" verify "$(name "$dir/rec/data.1")" >/dev/null 2>&1 </dev/null; check "whole after repair" 0 $?
"${cli[@]}" join --recovery 2 a b >/dev/null 2>&1; check "recovery is for split" 2 $?
"${cli[@]}" split --recovery 0 a b >/dev/null 2>&1; check "recovery of no parts" 2 $?

# A set from someone else. Links planted on the names that the program writes are never written
# through (ln makes real symbolic links, which Wine follows as the Windows program's files): not the
# rebuilt part's temporary name, nor the recovery files' or the manifest's, nor a part's own name.
mkdir "$dir/links"
echo "the user's own file" >"$dir/victim.txt"
head -c 19000 /dev/urandom >"$dir/links/input.bin" # parts of 4 blocks: 5 parts, none empty
for planted in data.sfv data.sfv.new data.par2.tmp data.vol0+1.par2.tmp data.vol1+1.par2.tmp; do
    ln -s ../victim.txt "$dir/links/$planted"
done
out=$(run split --recovery 2 "$(name "$dir/links/input.bin")" "$(name "$dir/links/data.zip")" 4 </dev/null); status=$?
check "split beside planted links" "0 Manifest: $(name "$dir/links/data.sfv") written (5 parts)." "$status $(tail -n 1 <<<"$out")"
check "victim kept by the split" "the user's own file" "$(cat "$dir/victim.txt")"
[ -L "$dir/links/data.sfv" ]; check "manifest in place of a link" 1 $?
cp "$dir/links/data.2" "$dir/links/kept.2"
rm "$dir/links/data.2"
ln -s ../victim.txt "$dir/links/data.2.rebuilt"
out=$(run repair "$(name "$dir/links/data.1")" </dev/null); status=$?
check "repair beside a planted link" "0 The set is whole again." "$status $(tail -n 1 <<<"$out")"
check "victim kept by the repair" "the user's own file" "$(cat "$dir/victim.txt")"
[ -L "$dir/links/data.2" ]; check "rebuilt part is no link" 1 $?
cmp -s "$dir/links/data.2" "$dir/links/kept.2"; check "rebuilt part" 0 $?
rm "$dir/links/data.2" "$dir/links/data.2.rebuilt"
out=$(run join "$(name "$dir/links/data.1")" "$(name "$dir/links/joined.bin")" </dev/null); status=$?
check "join rebuilds beside planted links" 0 $status
cmp -s "$dir/links/input.bin" "$dir/links/joined.bin"; check "join with a rebuilt part" 0 $?
# A link at a part's name fails that part's create: the prompt, and a reason that says why.
rm "$dir/links/data.3"
ln -s ../victim.txt "$dir/links/data.3"
out=$(run split "$(name "$dir/links/input.bin")" "$(name "$dir/links/data.zip")" 4 </dev/null 2>"$dir/err"); status=$?
check "link at a part's name" "1 File Create Error Try again?" "$status $(errors | sed -n 1p)"
errors | sed -n 2p | grep -q "a .*link has that name"; check "reason names the link" 0 $?
check "victim kept by a refused create" "the user's own file" "$(cat "$dir/victim.txt")"
# Leftover parts of a replaced set are removed, and a link among them never takes its target along
# (Wine would remove the target in the link's place: the Windows program leaves such a link).
rm "$dir/links/data.3"
run split "$(name "$dir/links/input.bin")" "$(name "$dir/links/data.zip")" 2 </dev/null >/dev/null # 10 parts
cp "$dir/links/data.9" "$dir/victim9.bin"
cp "$dir/links/data.9" "$dir/kept9.bin"
rm "$dir/links/data.9"
ln -s ../victim9.bin "$dir/links/data.9"
run split "$(name "$dir/links/input.bin")" "$(name "$dir/links/data.zip")" 4 </dev/null >/dev/null
cmp -s "$dir/victim9.bin" "$dir/kept9.bin"; check "leftover link's target kept" 0 $?

# Recovery files of another set whose name begins like this one's stay where they are.
mkdir "$dir/others"
head -c 9000 /dev/urandom >"$dir/others/input.bin"
run split --recovery 2 "$(name "$dir/others/input.bin")" "$(name "$dir/others/photos.volume2.zip")" 2 </dev/null >/dev/null
out=$(run split --recovery 2 "$(name "$dir/others/input.bin")" "$(name "$dir/others/photos.zip")" 2 </dev/null); status=$?
check "split beside another set's recovery data" 0 $status
ls "$dir/others"/photos.volume2.vol*.par2 >/dev/null 2>&1 && [ -e "$dir/others/photos.volume2.par2" ]
check "another set's recovery data kept" 0 $?

# Recovery data over fewer parts than the manifest lists: a lost part it does not cover is named.
mkdir "$dir/fewer"
head -c 18000 /dev/urandom >"$dir/fewer/input.bin"
run split "$(name "$dir/fewer/input.bin")" "$(name "$dir/fewer/data.zip")" 4 </dev/null >/dev/null
(cd "$dir/fewer" && par2 create -q -n1 -c1 -s4096 data.par2 data.1 data.2 data.3 data.4 >/dev/null 2>&1)
rm "$dir/fewer/data.5"
out=$(run repair "$(name "$dir/fewer/data.1")" </dev/null); status=$?
check "repair of a part the recovery data does not cover" "1 Missing: $(name "$dir/fewer/data.5")
Error: The recovery data does not cover $(name "$dir/fewer/data.5"), which is missing: it cannot be rebuilt." "$status $out"

# Every volume describes the set: with the index gone, one volume that is not the last repairs it,
# for par2 and for vorlith-cli alike.
mkdir "$dir/volume"
head -c 18000 /dev/urandom >"$dir/volume/input.bin"
run split --recovery 3 "$(name "$dir/volume/input.bin")" "$(name "$dir/volume/data.zip")" 4 </dev/null >/dev/null
rm "$dir/volume/data.par2" "$dir/volume/data.vol1+2.par2" "$dir/volume/data.3"
(cd "$dir/volume" && par2 repair -q data.vol0+1.par2 >/dev/null 2>&1); check "par2 repairs from one volume" 0 $?
cmp -s "$dir/volume/input.bin" <(cat "$dir/volume"/data.{1,2,3,4,5}); check "par2's repair from one volume" 0 $?
rm "$dir/volume/data.4" "$dir/volume"/data.*.1 2>/dev/null
out=$(run repair "$(name "$dir/volume/data.1")" </dev/null); status=$?
check "vorlith-cli repairs from one volume" "0 The set is whole again." "$status $(tail -n 1 <<<"$out")"
cmp -s "$dir/volume/input.bin" <(cat "$dir/volume"/data.{1,2,3,4,5}); check "vorlith-cli's repair from one volume" 0 $?

# Another set's recovery files beside a whole set: the set is whole, as verify says.
cp "$dir/volume/data.vol0+1.par2" "$dir/fewer/data.vol0+1.par2"
rm "$dir/fewer/data.par2"
run split "$(name "$dir/fewer/input.bin")" "$(name "$dir/fewer/data.zip")" 4 </dev/null >/dev/null
"${cli[@]}" verify "$(name "$dir/fewer/data.1")" >/dev/null 2>&1 </dev/null; check "verify beside another set's volume" 0 $?
out=$(run repair "$(name "$dir/fewer/data.1")" </dev/null); status=$?
check "repair beside another set's volume" "0 The recovery data does not match the set's parts: data.vol0+1.par2
The set is whole: nothing to rebuild." "$status $out"

# With the manifest gone and a part lost, the join rebuilds it from the recovery data first.
rm "$dir/volume/data.sfv" "$dir/volume/data.2"
out=$(run join "$(name "$dir/volume/data.1")" "$(name "$dir/volume/joined.bin")" </dev/null); status=$?
check "join without a manifest rebuilds" "0 Rebuilt $(name "$dir/volume/data.2") from the recovery data." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$dir/volume/input.bin" "$dir/volume/joined.bin"; check "join without a manifest" 0 $?

# A folder as the output name is one line, and nothing is written in it.
mkdir "$dir/outdir"
for output in "$(name "$dir/outdir")" "$(name "$dir/outdir")/" "$(name "$dir/outdir")\\"; do
    $windows || [ "${output: -1}" != '\' ] || continue
    out=$(run split "$(name "$dir/input.bin")" "$output" </dev/null); status=$?
    check "folder as the output name: $output" "1 Error: Output file is a folder; give the name of a file in it." \
        "$status $out"
done
out=$(cd "$dir/outdir" && run split "$(name "$dir/input.bin")" . </dev/null); status=$?
check "the current folder as the output name" "1 Error: Output file is a folder; give the name of a file in it." \
    "$status $out"
check "nothing written in the folder" "" "$(ls -A "$dir/outdir")"

# Crafted recovery files cost what the files on disk hold: slice sizes of 2^40 and 2^61 bytes, and an
# index that declares 32768 lost slices and as many recovery slices.
# run_limited SECONDS ARGUMENT...: run, ended after SECONDS.
run_limited() {
    timeout "$1" "${cli[@]}" "${@:2}" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
crafted=$(dirname "$0")/../../fuzz/crafted/par2_reader
mkdir "$dir/crafted"
head -c 1000 /dev/urandom >"$dir/crafted/data.1"
for crafted_index in slice_size_2_40 slice_size_2_61; do
    cp "$crafted/$crafted_index" "$dir/crafted/data.par2"
    out=$(run_limited 120 repair "$(name "$dir/crafted/data.1")" </dev/null); status=$?
    check "$crafted_index" "1 Damaged: $(name "$dir/crafted/data.1")
Error: 1 part is lost or damaged; the recovery data can rebuild 0." "$status $out"
done
cp "$crafted/lost_slices_32768" "$dir/crafted/data.par2"
rm "$dir/crafted/data.1"
out=$(run_limited 120 repair "$(name "$dir/crafted/data.1")" </dev/null); status=$?
check "32768 lost slices" "1 Missing: $(name "$dir/crafted/data.1")
Error: 32768 slices are lost; a rebuild here takes at most 2048 at once." "$status $out"
if ! $windows && [ -x /usr/bin/time ]; then
    # Peak memory whatever the recovery files say: at most 256 MiB.
    /usr/bin/time -f %M -o "$dir/rss" timeout 120 "${cli[@]}" repair "$dir/crafted/data.1" </dev/null >/dev/null
    rss=$(tail -n 1 "$dir/rss")
    [ "$rss" -le 262144 ]; check "peak memory of a crafted repair ($rss KiB)" 0 $?
fi
# Other tools' sets, made by the real programs Debian ships: GNU split with its default names, with
# -d, and with the numbered names of the other splitters (-d -a 3 --numeric-suffixes=1 FILE FILE.);
# checked by the files of sha256sum, md5sum, cksfv and par2.
f=$dir/foreign
mkdir "$f"
head -c 300000 /dev/urandom >"$f/movie.mkv"
# set FOLDER: the three ways of GNU split into a fresh folder beside a copy of the input.
set_in() {
    mkdir "$1" && cp "$f/movie.mkv" "$1/" &&
        (cd "$1" && split -b 100000 movie.mkv && split -d -b 100000 movie.mkv d &&
            split -d -a 3 --numeric-suffixes=1 -b 100000 movie.mkv movie.mkv.)
}
set_in "$f/plain"
out=$(run join "$(name "$f/plain/xab")" "$(name "$f/plain/letters.out")" </dev/null); status=$?
check "GNU split's default names" "0 Recognised: $(name "$f/plain/xaa") to $(name "$f/plain/xac"), 3 parts (GNU split's names with the prefix x); no check file." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$f/movie.mkv" "$f/plain/letters.out"; check "GNU split's default names joined" 0 $?
out=$(run join "$(name "$f/plain/d02")" "$(name "$f/plain/digits.out")" </dev/null); status=$?
check "split -d" "0 Recognised: $(name "$f/plain/d00") to $(name "$f/plain/d02"), 3 parts (GNU split's numeric names with the prefix d); no check file." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$f/movie.mkv" "$f/plain/digits.out"; check "split -d joined" 0 $?
out=$(run join "$(name "$f/plain/movie.mkv.001")" "$(name "$f/plain/numbered.out")" </dev/null); status=$?
check "numbered names" "0 Recognised: $(name "$f/plain/movie.mkv.001") to $(name "$f/plain/movie.mkv.003"), 3 parts (numbered parts); no check file." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$f/movie.mkv" "$f/plain/numbered.out"; check "numbered names joined" 0 $?

set_in "$f/sums"
(cd "$f/sums" && sha256sum movie.mkv.00? >movie.mkv.sha256 && md5sum movie.mkv >movie.md5 && rm movie.mkv)
out=$(run join "$(name "$f/sums/movie.mkv.003")" "$(name "$f/sums/movie.mkv")" </dev/null); status=$?
check "sha256sum of the parts, md5sum of the whole" "0 Recognised: $(name "$f/sums/movie.mkv.001") to $(name "$f/sums/movie.mkv.003"), 3 parts (numbered parts); checked by $(name "$f/sums/movie.md5") and $(name "$f/sums/movie.mkv.sha256")." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$f/movie.mkv" "$f/sums/movie.mkv"; check "checked set joined" 0 $?
out=$(run verify "$(name "$f/sums/movie.mkv.002")" </dev/null); status=$?
check "verify another tool's set" "0 The set is whole: 3 parts, 300000 bytes of movie.mkv." "$status $(tail -n 1 <<<"$out")"
printf 'X' | dd of="$f/sums/movie.mkv.002" bs=1 seek=500 conv=notrunc 2>/dev/null
out=$(run join "$(name "$f/sums/movie.mkv.001")" "$(name "$f/sums/bad.out")" </dev/null); status=$?
check "a damaged part stops the join" "1 Error: Part 2 file is damaged or from another set: $(name "$f/sums/movie.mkv.002") does not match the SHA-256 digest that $(name "$f/sums/movie.mkv.sha256") records." \
    "$status $(grep '^Error' <<<"$out")"
[ -e "$f/sums/bad.out" ]; check "no output of a damaged set" 1 $?
out=$(run verify "$(name "$f/sums/movie.mkv.001")" </dev/null); status=$?
check "verify a damaged set" "1 The set is not whole." "$status $(tail -n 1 <<<"$out")"

set_in "$f/sfv"
(cd "$f/sfv" && cksfv movie.mkv.001 movie.mkv.002 movie.mkv.003 >parts.sfv 2>/dev/null)
out=$(run join "$(name "$f/sfv/movie.mkv.001")" "$(name "$f/sfv/joined.mkv")" </dev/null); status=$?
check "cksfv's file" "0 Recognised: $(name "$f/sfv/movie.mkv.001") to $(name "$f/sfv/movie.mkv.003"), 3 parts (numbered parts); checked by $(name "$f/sfv/parts.sfv")." \
    "$status $(head -n 1 <<<"$out")"
cmp -s "$f/movie.mkv" "$f/sfv/joined.mkv"; check "cksfv's set joined" 0 $?

# par2's recovery data over the parts rebuilds a lost one and a damaged one before the join.
set_in "$f/par2"
(cd "$f/par2" && par2 create -q -q -s100000 -c2 movie.mkv.par2 movie.mkv.001 movie.mkv.002 movie.mkv.003 >/dev/null 2>&1)
check "par2 create over a numbered set" 0 $?
rm "$f/par2/movie.mkv.002"
printf 'X' | dd of="$f/par2/movie.mkv.003" bs=1 seek=7 conv=notrunc 2>/dev/null
out=$(run join "$(name "$f/par2/movie.mkv.001")" "$(name "$f/par2/joined.mkv")" </dev/null); status=$?
check "par2's recovery data rebuilds" "0 Rebuilt $(name "$f/par2/movie.mkv.002") from the recovery data.
Rebuilt $(name "$f/par2/movie.mkv.003") from the recovery data." "$status $(grep '^Rebuilt' <<<"$out")"
cmp -s "$f/movie.mkv" "$f/par2/joined.mkv"; check "rebuilt set joined" 0 $?

# b2sum's digest: libcrypto computes it; the Windows system cannot, and says so.
set_in "$f/b2"
(cd "$f/b2" && b2sum --tag movie.mkv >movie.mkv.b2 && rm movie.mkv)
out=$(run join "$(name "$f/b2/movie.mkv.001")" "$(name "$f/b2/joined.mkv")" </dev/null); status=$?
if $windows; then
    check "a digest that the build cannot compute" "1 Not used: the BLAKE2b digests of $(name "$f/b2/movie.mkv.b2"): this build cannot compute them.
Warning: The set was not checked: none of its check files could be used." "$status $(sed -n 2p <<<"$out")
$(tail -n 1 <<<"$out")"
else
    check "b2sum's digest" "0 Recognised: $(name "$f/b2/movie.mkv.001") to $(name "$f/b2/movie.mkv.003"), 3 parts (numbered parts); checked by $(name "$f/b2/movie.mkv.b2")." \
        "$status $(head -n 1 <<<"$out")"
fi
cmp -s "$f/movie.mkv" "$f/b2/joined.mkv"; check "b2sum's set joined" 0 $?

if ! $windows; then
    # A reader that leaves a FIFO ends the join as a failed write, instead of leaving it waiting.
    mkfifo "$dir/out.fifo"
    (head -c 100 "$dir/out.fifo" >/dev/null) &
    out=$(timeout 60 "${cli[@]}" join "$dir/set.1" "$dir/out.fifo" </dev/null 2>"$dir/err"); status=$?
    check "reader gone" "1 Writing file: $dir/out.fifo" "$status $out"
    check "reader gone prompt" "File Write Error File access error. Try again?" "$(errors | head -1)"
    wait
fi

"${cli[@]}" --version | grep -qE '^vorlith-cli [0-9]+\.[0-9]+'; check "version" 0 $?
out=$("${cli[@]}" --frobnicate 2>&1); status=$?
check "unknown option" "2 vorlith-cli: unknown option '--frobnicate'" "$status $(head -1 <<<"$out" | tr -d '\r')"
grep -q "^Usage: " <<<"$out"; check "usage after what was wrong" 0 $?
out=$("${cli[@]}" splt a b 2>&1); status=$?
check "unknown command" "2 vorlith-cli: unknown command 'splt'" "$status $(head -1 <<<"$out" | tr -d '\r')"
"${cli[@]}" >/dev/null 2>&1; check "no arguments" 2 $?
"${cli[@]}" join a >/dev/null 2>&1; check "join too few" 2 $?
"${cli[@]}" split a >/dev/null 2>&1; check "too few" 2 $?
"${cli[@]}" split a b c d >/dev/null 2>&1; check "too many" 2 $?
"${cli[@]}" --help | grep -qF "split INPUT OUTPUT [SIZE]"; check "help" 0 $?

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
