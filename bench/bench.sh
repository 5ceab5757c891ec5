#!/usr/bin/env bash
# Times vorlith-cli split and join (each writing or checking the set's manifest) against what a user
# would run instead, on the same bytes in one folder and one run, and prints a report in Markdown:
# the machine, then for each task every command's wall time (min / median / max), its processor
# time, the writeback it left behind, its peak memory, and vorlith-cli's time over its time turn by
# turn, judged against the targets (PASS or FAIL). The report is what the README's "Speed and
# memory" section holds below its text.
#
#   bench/bench.sh [--small] [VORLITH_CLI] [FOLDER]
#   bench/bench.sh --compare FIRST.tsv SECOND.tsv
#
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to $TMPDIR or
# /tmp. Each command starts from the same memory state: its outputs removed, the disk synced, the
# page cache dropped (as root; where that is refused the report says so and the run goes on), and
# the files it reads read back. The commands of a task take turns, in reverse order every other
# turn, so that a machine that slows down slows them alike.
#
# Sizes and run counts come from the environment:
#   SIZE_MIB=1024 RUNS=7     the first input, cut into parts of 1423 blocks and of 100 MiB and joined
#                            back; also the recovery data (RECOVERY=0 leaves it out)
#   SMALL_MIB=100            an input cut into parts of 1 KiB (102,400 of them) and joined, RUNS turns
#   BIG_MIB=4096 BIG_RUNS=5  an input cut and joined as the first (BIG_MIB=0 leaves it out)
#   WINE=1                   vorlith-cli.exe (WIN_CLI, default build-win/vorlith-cli.exe) under Wine
#                            against Wine's copy, when both are there (WINE=0 leaves it out)
#   RESULTS=bench-results.tsv  the figures, machine-readable, for --compare
# --small sets SIZE_MIB=64 SMALL_MIB=4 BIG_MIB=128 RUNS=3 BIG_RUNS=3 unless they are set: a check of
# the bench itself in a few minutes, not a measurement.
#
# --compare prints the medians of two runs' RESULTS files side by side and whether each pair lies
# within 10 % (LIMIT_PERCENT) of each other, and exits with 1 when one does not.
set -euo pipefail
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)

# ---- Comparing two runs ----------------------------------------------------------------------------

# compare FIRST SECOND: every median found in both files, side by side.
compare() {
    local limit=${LIMIT_PERCENT:-10}
    echo "| figure | first run | second run | difference | within $limit % |"
    echo "|---|---|---|---|---|"
    # Fields: kind (time or ratio), key, label, min, median, max.
    awk -F'\t' -v limit="$limit" '
        FNR == NR { if ($1 == "time" || $1 == "ratio") first[$1 FS $2] = $5; next }
        ($1 == "time" || $1 == "ratio") && ($1 FS $2) in first {
            a = first[$1 FS $2]; b = $5
            d = a > 0 ? (b - a) / a * 100 : 0
            size = d < 0 ? -d : d
            if (size > limit) failed++
            if (n++ == 0 || size > largest) { largest = size; largest_label = $3 }
            what = $1 == "time" ? "wall s" : "ratio"
            printf "| %s (%s) | %.2f | %.2f | %+.1f %% | %s |\n", $3, what, a, b, d, size <= limit ? "PASS" : "FAIL"
        }
        END {
            printf "\n%d of %d medians within %s %% of each other; the largest difference: %.1f %%, %s.\n",
                n - failed, n, limit, largest, largest_label
            exit failed > 0
        }' "$1" "$2"
}

if [ "${1:-}" = --compare ]; then
    [ $# -eq 3 ] || { echo "usage: $0 --compare FIRST.tsv SECOND.tsv" >&2; exit 2; }
    compare "$2" "$3"
    exit
fi
if [ "${1:-}" = --small ]; then
    shift
    : "${SIZE_MIB:=64}" "${SMALL_MIB:=4}" "${BIG_MIB:=128}" "${RUNS:=3}" "${BIG_RUNS:=3}"
fi

cli=$(realpath "${1:-$here/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-7}
big_runs=${BIG_RUNS:-5}
size_mib=${SIZE_MIB:-1024}
small_mib=${SMALL_MIB:-100}
big_mib=${BIG_MIB:-4096}
with_recovery=${RECOVERY:-1}
with_wine=${WINE:-1}
results=$(realpath "${RESULTS:-bench-results.tsv}")
win_cli=${WIN_CLI:-$here/../build-win/vorlith-cli.exe}
wine=${VORLITH_WINE:-/usr/lib/wine/wine64}

# Targets: vorlith-cli's time over the other command's, turn by turn (median), and its peak memory.
target_split=1.00   # split against GNU split
target_join=1.25    # join against cat: a checked copy passes the bytes through memory once more
target_checked=0.50 # split and join against the checked commands a user would run instead
target_tiny=1.30    # the join of the parts of 1 KiB against cat
target_copy=1.30    # under Wine, against Wine's copy of the same bytes
target_kib=8192     # peak memory of a split or join (not the join of the parts of 1 KiB, which holds
                    # its manifest, nor the recovery data)

[ -x "$cli" ] || { echo "$0: $cli not found: build it first (./build.sh)" >&2; exit 2; }
for tool in cksfv rhash par2 bc; do
    command -v "$tool" >/dev/null || { echo "$0: $tool not found: ./build.sh installs it" >&2; exit 2; }
done

wineserver=${wine%/*}/wineserver
wine_started=
work=$(mktemp -d "$base/vorlith-bench.XXXXXX")
# cleanup: stops the Wine server that the bench started and removes its folder.
cleanup() {
    if [ -n "$wine_started" ]; then
        "$wineserver" -k || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
cd "$work"
# The programs under test are copied first, so that a build during the run cannot change them.
cp "$cli" ./vorlith-cli
cli=$work/vorlith-cli
if [ -f "$win_cli" ]; then
    cp "$win_cli" ./vorlith-cli.exe
    win_cli=$work/vorlith-cli.exe
fi
: >times.tsv
: >"$results"

say() { echo "bench: $*" >&2; }

# ---- One command, timed ---------------------------------------------------------------------------

# The page cache is dropped before each command where the system lets this process do it.
if { echo 1 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
    can_drop=1
else
    can_drop=0
fi
drop_page_cache() {
    if [ "$can_drop" = 1 ]; then
        echo 1 >/proc/sys/vm/drop_caches
    fi
}

# read_back PATH...: reads the files (of a folder: all its files) once, into the page cache.
read_back() {
    if [ $# -gt 0 ]; then
        find "$@" -type f -print0 | xargs -0 -r cat >/dev/null
    fi
}

# measure ID READS PREPARE COMMAND: runs the shell command COMMAND once in the bench's folder, with
# a new empty folder out/ for its outputs, after the shell command PREPARE (untimed), a sync, the
# page cache dropped and the paths READS (space-separated) read back. Adds to times.tsv its wall time,
# processor time (user + system), the time of a sync right after it (the writeback of what it
# wrote) and its peak resident memory in KiB. A command that fails ends the bench.
measure() {
    local id=$1 reads=$2 prepare=$3 command=$4
    rm -rf out
    mkdir out
    sh -c "$prepare"
    sync
    drop_page_cache
    # shellcheck disable=SC2086 # READS is a list of paths without blanks
    read_back $reads
    if ! /usr/bin/time -f '%e %U %S %M' -o took.txt sh -c "$command" >command-output.txt 2>&1; then
        say "failed: $command"
        cat command-output.txt >&2
        exit 1
    fi
    local start end wall user system kib
    start=$(date +%s.%N)
    sync
    end=$(date +%s.%N)
    read -r wall user system kib <took.txt
    printf '%s\t%s\t%s\t%s\t%s\n' "$id" "$wall" "$(echo "$user + $system" | bc)" \
        "$(echo "$end - $start" | bc)" "$kib" >>times.tsv
}

# take_turns TURNS ENTRY...: each ENTRY is "ID|READS|PREPARE|COMMAND"; every turn measures each
# entry once, in the given order on odd turns and in reverse on even ones.
take_turns() {
    local turns=$1
    shift
    local entries=("$@") turn i
    for turn in $(seq "$turns"); do
        say "turn $turn of $turns: ${entries[0]%%|*} ..."
        for i in $(seq 0 $((${#entries[@]} - 1))); do
            if [ $((turn % 2)) = 0 ]; then
                i=$((${#entries[@]} - 1 - i))
            fi
            IFS='|' read -r id reads prepare command <<<"${entries[$i]}"
            measure "$id" "$reads" "$prepare" "$command"
        done
    done
}

# ---- Figures --------------------------------------------------------------------------------------

# column ID N: the Nth figure (2 wall, 3 processor, 4 writeback, 5 memory) of ID's runs, in order.
column() { awk -F'\t' -v id="$1" -v n="$2" '$1 == id { print $n }' times.tsv; }

# spread: "min median max" of the numbers on standard input.
spread() {
    sort -g | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR] }'
}

# turn_ratios A B: A's wall time over B's, turn by turn, one a line.
turn_ratios() { paste <(column "$1" 2) <(column "$2" 2) | awk '{ print ($2 > 0 ? $1 / $2 : 0) }'; }

# verdict VALUE TARGET: PASS or FAIL.
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t ? "PASS" : "FAIL") }'; }

# table_head TITLE [RATIO]: the head of one task's table; RATIO heads the column of the ratios.
table_head() {
    echo
    echo "| $1 | wall s: min / median / max | processor s | writeback s | peak KiB |" \
        "${2:-vorlith-cli ÷ it}, turn by turn: median (min–max) | target |"
    echo "|---|---|---|---|---|---|---|"
}

# row TEXT ID [VORLITH_ID TARGET [OVER]]: a command's row; with VORLITH_ID, vorlith-cli's time over
# this command's turn by turn (with OVER, this command's time over VORLITH_ID's, for a row of vorlith-cli
# against one standard command), judged against TARGET (none: shown, not judged). Adds its figures to
# the results file, labelled with the table's title and TEXT.
row() {
    local text=$1 id=$2 against=${3:-} target=${4:-} over=${5:-}
    local min median max cpu sync kib ratio_text="" judged=""
    read -r min median max < <(column "$id" 2 | spread)
    read -r _ cpu _ < <(column "$id" 3 | spread)
    read -r _ sync _ < <(column "$id" 4 | spread)
    read -r _ _ kib < <(column "$id" 5 | spread)
    # A command shown in several tables (cp) is compared once.
    if ! grep -q "^time	$id	" "$results"; then
        printf 'time\t%s\t%s: %s\t%s\t%s\t%s\n' "$id" "$title" "$text" "$min" "$median" "$max" >>"$results"
    fi
    if [ -n "$against" ]; then
        local rmin rmedian rmax
        local a=$against b=$id
        if [ -n "$over" ]; then
            a=$id b=$against
        fi
        read -r rmin rmedian rmax < <(turn_ratios "$a" "$b" | spread)
        printf 'ratio\t%s/%s\t%s: %s ÷ %s\t%s\t%s\t%s\n' "$a" "$b" "$title" \
            "$([ -n "$over" ] && echo "$text" || echo vorlith-cli)" "$([ -n "$over" ] && echo "$over" || echo "$text")" \
            "$rmin" "$rmedian" "$rmax" >>"$results"
        ratio_text=$(printf '%.2f (%.2f–%.2f)' "$rmedian" "$rmin" "$rmax")
        if [ -n "$target" ]; then
            judged="≤ $target $(verdict "$(printf '%.2f' "$rmedian")" "$target")"
        fi
    elif [ -n "$target" ]; then
        judged="memory ≤ $target KiB $(verdict "$kib" "$target")"
    fi
    printf '| %s | %.2f / %.2f / %.2f | %.2f | %.2f | %s | %s | %s |\n' "$text" "$min" "$median" "$max" "$cpu" \
        "$sync" "$kib" "$ratio_text" "$judged"
}

# count_parts N: "N parts", or "1 part".
count_parts() { if [ "$1" = 1 ]; then echo "1 part"; else echo "$1 parts"; fi; }

# list_parts FOLDER: the names of a set's parts in order, for cat.
list_parts() { find "$1" -name 'part.*' ! -name '*.sfv' ! -name '*.par2' | sort -t. -k2 -n; }

# same_bytes FILE OTHER WHAT: ends the bench when two files differ.
same_bytes() { cmp -s "$1" "$2" || { say "$3 differs from its input"; exit 1; }; }

# ---- Tasks ----------------------------------------------------------------------------------------

# large_input MIB TURNS: the split into parts of 1423 blocks and of 100 MiB and the join of such sets,
# against GNU split, cat and cp and the checked commands a user would run instead.
large_input() {
    local mib=$1 turns=$2 tag="${1}M"
    local blocks=1423 part_mib=100
    local bytes=$((blocks * 1024)) large_bytes=$((part_mib << 20)) large_blocks=$((part_mib * 1024))
    say "writing a $mib MiB input"
    head -c "$((mib << 20))" /dev/urandom >input.bin
    rm -rf set_small set_large
    mkdir set_small set_large
    "$cli" split input.bin set_small/part.zip "$blocks" >/dev/null
    "$cli" split input.bin set_large/part.zip "$large_blocks" >/dev/null
    list_parts set_small >small.list
    list_parts set_large >large.list
    local small large
    small=$(count_parts "$(wc -l <small.list)")
    large=$(count_parts "$(wc -l <large.list)")

    # The checked alternatives: a checksum file written after GNU split, by cksfv or rhash; the set's
    # manifest checked by cksfv or rhash before cat joins the parts.
    local gnu_sums="cd out && cksfv x* >sums.sfv" gnu_rhash="cd out && rhash --sfv x* >sums.sfv"
    split_entries() { # split_entries NAME BYTES BLOCKS
        echo "$tag.$1.vorlith|input.bin||\"$cli\" split input.bin out/part.zip $3"
        echo "$tag.$1.split|input.bin||split -b $2 input.bin out/x"
        echo "$tag.$1.cksfv|input.bin||split -b $2 input.bin out/x && $gnu_sums"
        echo "$tag.$1.rhash|input.bin||split -b $2 input.bin out/x && $gnu_rhash"
    }
    join_entries() { # join_entries NAME SET LIST
        echo "$tag.$1.vorlith|$2||\"$cli\" join $2/part.1 out/out.bin"
        echo "$tag.$1.cat|$2||xargs cat <$3 >out/out.bin"
        echo "$tag.$1.cksfv|$2||cksfv -q -C $2 -f $2/part.sfv && xargs cat <$3 >out/out.bin"
        echo "$tag.$1.rhash|$2||(cd $2 && rhash -c part.sfv >/dev/null) && xargs cat <$3 >out/out.bin"
    }
    local entries=()
    mapfile -t entries < <(echo "$tag.cp|input.bin||cp input.bin out/out.bin"
        split_entries split_small "$bytes" "$blocks"
        split_entries split_large "$large_bytes" "$large_blocks"
        join_entries join_small set_small small.list
        join_entries join_large set_large large.list)
    take_turns "$turns" "${entries[@]}"
    for set in set_small set_large; do
        rm -f out/out.bin # the join asks before it replaces a file
        "$cli" join "$set/part.1" out/out.bin >/dev/null
        same_bytes input.bin out/out.bin "the join of $set"
    done

    split_table() { # split_table NAME TEXT BLOCKS BYTES
        title="$mib MiB input, split into parts of $3 blocks ($2), $turns turns"
        table_head "$title"
        row "\`vorlith-cli split\`" "$tag.$1.vorlith" "" "$target_kib"
        row "\`split -b $4\`" "$tag.$1.split" "$tag.$1.vorlith" "$target_split"
        row "\`split\`, then \`cksfv\` writes a checksum file" "$tag.$1.cksfv" "$tag.$1.vorlith" "$target_checked"
        row "\`split\`, then \`rhash --sfv\` writes a checksum file" "$tag.$1.rhash" "$tag.$1.vorlith" \
            "$target_checked"
        row "\`cp\` of the input" "$tag.cp" "$tag.$1.vorlith"
    }
    join_table() { # join_table NAME TEXT
        title="$mib MiB input, join of $2, $turns turns"
        table_head "$title"
        row "\`vorlith-cli join\`" "$tag.$1.vorlith" "" "$target_kib"
        row "\`cat\`" "$tag.$1.cat" "$tag.$1.vorlith" "$target_join"
        row "\`cksfv -f\` checks the manifest, then \`cat\`" "$tag.$1.cksfv" "$tag.$1.vorlith" "$target_checked"
        row "\`rhash -c\` checks the manifest, then \`cat\`" "$tag.$1.rhash" "$tag.$1.vorlith" "$target_checked"
        row "\`cp\` of the input" "$tag.cp" "$tag.$1.vorlith"
    }
    split_table split_small "$small" "$blocks" "$bytes"
    split_table split_large "$large" "$large_blocks" "$large_bytes"
    join_table join_small "$small"
    join_table join_large "$large"
    rm -rf set_small set_large out
    if [ "$with_recovery" = 1 ] && [ "$mib" = "$size_mib" ]; then
        recovery_data "$turns"
    fi
    rm -f input.bin
}

# recovery_data TURNS: recovery data for 2 parts of the set of 1423-block parts, against GNU split
# followed by par2 create with the same slice size and count; the rebuild of 2 lost parts against
# par2 repair. Uses input.bin.
recovery_data() {
    local turns=$1 tag="${size_mib}M" blocks=1423 slice=$((1423 * 1024))
    say "recovery data: sets for the repairs"
    rm -rf recovery_set par2_set
    mkdir recovery_set par2_set
    "$cli" split --recovery 2 input.bin recovery_set/part.zip "$blocks" >/dev/null
    split -b "$slice" input.bin par2_set/x
    (cd par2_set && par2 create -q -q -n1 -s"$slice" -c2 x.par2 x[a-z]* >/dev/null)
    local parts middle lost_par2
    parts=$(list_parts recovery_set | wc -l)
    middle=$((parts / 2))
    # The same two parts lost from both sets: the 3rd and the middle one.
    lost_par2=$(cd par2_set && printf "%s\n" x[a-z]* | sed -n "3p;${middle}p" | tr '\n' ' ')
    local lose_ours="rm -rf lost && cp -r recovery_set lost && rm lost/part.3 lost/part.$middle"
    local lose_par2="rm -rf lost && cp -r par2_set lost && cd lost && rm $lost_par2"
    local entries=(
        "$tag.recovery.vorlith|input.bin||\"$cli\" split --recovery 2 input.bin out/part.zip $blocks"
        "$tag.recovery.par2|input.bin||split -b $slice input.bin out/x && cd out && par2 create -q -q -n1 -s$slice -c2 x.par2 x[a-z]*"
        "$tag.repair.vorlith|lost|$lose_ours|\"$cli\" repair lost/part.1"
        "$tag.repair.par2|lost|$lose_par2|cd lost && par2 repair -q -q x.par2")
    take_turns "$turns" "${entries[@]}"
    sh -c "$lose_ours"
    "$cli" repair lost/part.1 >/dev/null
    list_parts lost | xargs cat >out/out.bin
    same_bytes input.bin out/out.bin "the repaired set"
    title="$size_mib MiB input in parts of $blocks blocks ($(count_parts "$parts")), recovery data for 2 parts, $turns turns"
    table_head "$title"
    row "\`vorlith-cli split --recovery 2\`" "$tag.recovery.vorlith"
    row "\`split\`, then \`par2 create -s$slice -c2\`" "$tag.recovery.par2" "$tag.recovery.vorlith" "$target_checked"
    row "\`vorlith-cli repair\`, 2 parts lost" "$tag.repair.vorlith"
    row "\`par2 repair\`, 2 parts lost" "$tag.repair.par2" "$tag.repair.vorlith" "$target_checked"
    rm -rf recovery_set par2_set lost out
}

# tiny_parts TURNS: an input in parts of 1 KiB.
tiny_parts() {
    local turns=$1 tag="${small_mib}M.tiny"
    say "writing a $small_mib MiB input for parts of 1 KiB"
    head -c "$((small_mib << 20))" /dev/urandom >small.bin
    rm -rf tiny
    mkdir tiny
    "$cli" split small.bin tiny/part.zip 1 >/dev/null
    list_parts tiny >tiny.list
    local parts
    parts=$(count_parts "$(wc -l <tiny.list)")
    take_turns "$turns" \
        "$tag.split.vorlith|small.bin||\"$cli\" split small.bin out/part.zip 1" \
        "$tag.split.split|small.bin||split -a 6 -b 1024 small.bin out/x" \
        "$tag.join.vorlith|tiny||\"$cli\" join tiny/part.1 out/out.bin" \
        "$tag.join.cat|tiny||xargs cat <tiny.list >out/out.bin"
    rm -f out/out.bin
    "$cli" join tiny/part.1 out/out.bin >/dev/null
    same_bytes small.bin out/out.bin "the join of the parts of 1 KiB"
    title="$small_mib MiB input, split into parts of 1 block ($parts), $turns turns"
    table_head "$title"
    row "\`vorlith-cli split\`" "$tag.split.vorlith" "" "$target_kib"
    row "\`split -b 1024\`" "$tag.split.split" "$tag.split.vorlith" "$target_split"
    title="$small_mib MiB input, join of $parts of 1 KiB, $turns turns"
    table_head "$title"
    row "\`vorlith-cli join\` (holds the manifest of $parts)" "$tag.join.vorlith"
    row "\`cat\`" "$tag.join.cat" "$tag.join.vorlith" "$target_tiny"
    rm -rf tiny small.bin out
}

# windows: vorlith-cli.exe under Wine against Wine's own copy of the same bytes. The program's output
# goes to a file: Wine takes /dev/null for a console, to which the C runtime writes a character at a
# time.
windows() {
    local turns=$1 tag="${size_mib}M.wine"
    export WINEPREFIX=${WINEPREFIX:-$work/wine-prefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    say "Wine: writing a $size_mib MiB input and starting Wine"
    head -c "$((size_mib << 20))" /dev/urandom >input.bin
    # The prefix is made first; then one Wine server serves all runs, so that none pays for its start.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
    "$wineserver" -w
    "$wineserver" -p
    wine_started=1
    rm -rf set_small set_large
    mkdir set_small set_large
    local run="\"$wine\" \"$win_cli\""
    sh -c "$run split input.bin set_small/part.zip 1423 </dev/null >wine-output.txt"
    sh -c "$run split input.bin set_large/part.zip 102400 </dev/null >wine-output.txt"
    local small large
    small=$(count_parts "$(list_parts set_small | wc -l)")
    large=$(count_parts "$(list_parts set_large | wc -l)")
    take_turns "$turns" \
        "$tag.copy|input.bin||\"$wine\" cmd /c copy /b input.bin 'out\\out.bin' </dev/null >wine-output.txt" \
        "$tag.split_small|input.bin||$run split input.bin out/part.zip 1423 </dev/null >wine-output.txt" \
        "$tag.split_large|input.bin||$run split input.bin out/part.zip 102400 </dev/null >wine-output.txt" \
        "$tag.join_small|set_small||$run join set_small/part.1 out/out.bin </dev/null >wine-output.txt" \
        "$tag.join_large|set_large||$run join set_large/part.1 out/out.bin </dev/null >wine-output.txt"
    for set in set_small set_large; do
        rm -f out/out.bin
        sh -c "$run join $set/part.1 out/out.bin </dev/null >wine-output.txt"
        same_bytes input.bin out/out.bin "the join of $set under Wine"
    done
    title="$size_mib MiB input, $("$wine" --version) on this machine, $turns turns"
    table_head "$title" "it ÷ Wine's copy"
    row "\`cmd /c copy /b\` of the input" "$tag.copy"
    row "\`vorlith-cli.exe split\`, 1423 blocks a part ($small)" "$tag.split_small" "$tag.copy" "$target_copy" copy
    row "\`vorlith-cli.exe split\`, 102400 blocks a part ($large)" "$tag.split_large" "$tag.copy" "$target_copy" copy
    row "\`vorlith-cli.exe join\`, $small" "$tag.join_small" "$tag.copy" "$target_copy" copy
    row "\`vorlith-cli.exe join\`, $large" "$tag.join_large" "$tag.copy" "$target_copy" copy
    rm -rf set_small set_large input.bin out
}

# ---- The report -----------------------------------------------------------------------------------

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
fs_type=$(df --output=fstype "$work" | tail -1)
echo "### Measured on $cpu, $(nproc) processors, $(date -u +%Y-%m-%d)"
echo
echo "- Machine: $cpu, $(nproc) processors, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)," \
    "$(systemd-detect-virt 2>/dev/null || echo 'virtualisation unknown'); $(. /etc/os-release && echo "$PRETTY_NAME")," \
    "kernel $(uname -r); file system $fs_type; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)"
echo "- Programs: $("$cli" --version 2>&1 | head -1); split, cat and cp of $(split --version | head -1 |
    sed 's/^split (\(.*\))/\1/'); $(cksfv -h 2>&1 | grep -m1 -o 'cksfv v[0-9.]*'); $(rhash --version);" \
    "$(par2 --version 2>&1 | head -1)"
if [ "$can_drop" = 1 ]; then
    echo "- Before each command: its outputs removed, \`sync\`, the page cache dropped, the files it reads read back."
else
    echo "- Before each command: its outputs removed, \`sync\`, the files it reads read back. The page cache was" \
        "not dropped: the system refused it (\`/proc/sys/vm/drop_caches\` needs root)."
fi
echo "- Wall times; each task's commands take turns. Processor time: user + system, median. Writeback: a" \
    "\`sync\` right after the command, median. Peak memory: the largest of the turns. Every split of" \
    "\`vorlith-cli\` writes the set's manifest, every join checks it."
echo "- Targets (vorlith-cli's time over the other's, median of the turns): split ≤ $target_split × GNU split;" \
    "join ≤ $target_join × cat; ≤ $target_checked × the checked commands a user would run instead;" \
    "the join of the parts of 1 KiB ≤ $target_tiny × cat; under Wine ≤ $target_copy × Wine's copy;" \
    "peak memory of a split or join ≤ $target_kib KiB."

large_input "$size_mib" "$runs"
tiny_parts "$runs"
if [ "$big_mib" -gt 0 ]; then
    large_input "$big_mib" "$big_runs"
fi
if [ "$with_wine" = 1 ] && [ -f "$win_cli" ] && [ -x "$wine" ]; then
    windows "$runs"
elif [ "$with_wine" = 1 ]; then
    echo
    echo "(No Windows figures: $win_cli or $wine is missing.)"
fi
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
say "figures for $0 --compare: $results"

# Other tools' sets, where that bench is there.
if [ -f "$here/foreign_set_bench.sh" ] && [ "${FOREIGN:-1}" = 1 ]; then
    echo
    bash "$here/foreign_set_bench.sh" "$cli" "$base"
fi
