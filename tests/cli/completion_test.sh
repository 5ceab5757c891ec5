#!/usr/bin/env bash
# The bash completion of vorlith-cli: sourced, then asked as bash asks it, with COMP_WORDS and
# COMP_CWORD, for what COMPREPLY offers.
#   completion_test.sh COMPLETION_FILE
set -u
# shellcheck source=/dev/null
source "$1" || exit 1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/big.iso" "$dir/big.txt" "$dir/other"
cd "$dir" || exit 1
failures=0 passes=0

# offers EXPECTED WORD...: completes the last word of the command line WORD... and checks the
# offered words, sorted, separated by spaces.
offers() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _vorlith_cli vorlith-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local actual
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$actual" == "$expected" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$*" "$expected" "$actual"; fi
}

if complete -p vorlith-cli | grep -q -- '-F _vorlith_cli'; then passes=$((passes + 1)); else
    failures=$((failures + 1)); echo "FAIL the function is not registered for vorlith-cli"; fi

offers "join repair split verify" vorlith-cli ""
offers "split" vorlith-cli sp
offers "-- --force --help --parts --progress --quiet --recovery --version" vorlith-cli -
offers "--parts" vorlith-cli --pa
offers "--force" vorlith-cli join --fo
offers "--progress" vorlith-cli join --pr
offers "--quiet" vorlith-cli --q
# -q and --progress take no value: the command after them is still completed.
offers "join repair split verify" vorlith-cli -q --progress ""
offers "--help" vorlith-cli split --h
offers "join repair split verify" vorlith-cli --parts 3 ""
offers "" vorlith-cli --parts ""
offers "" vorlith-cli split --parts=""
offers "$dir/big.iso $dir/big.txt" vorlith-cli split "$dir/big"
offers "$dir/big.iso $dir/big.txt" vorlith-cli join "$dir/big.iso" "$dir/b"
offers "$dir/other" vorlith-cli verify "$dir/o"
# The size of split: its presets, after options and "--" too; none with --parts.
offers "cd dvd email fat32 floppy" vorlith-cli split in.iso out.zip ""
offers "fat32 floppy" vorlith-cli split in.iso out.zip f
offers "dvd" vorlith-cli -- split -in.iso -out.zip d
offers "" vorlith-cli --parts=2 split in.iso out.zip c
offers "" vorlith-cli --parts 2 split in.iso out.zip ""
# The count of --recovery is a number, and not one of split's arguments.
offers "" vorlith-cli split --recovery ""
offers "" vorlith-cli split --recovery=""
offers "cd dvd email fat32 floppy" vorlith-cli split --recovery 2 in.iso out.zip ""
offers "$dir/other" vorlith-cli repair "$dir/o"
# After "--", a dash begins a name and no option is offered.
offers "" vorlith-cli -- split -
offers "$dir/big.iso $dir/big.txt" vorlith-cli split "$dir/big.iso" "$dir/big"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
