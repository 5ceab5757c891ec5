#!/usr/bin/env bash
# Times vorlith-cli split and join (each writing or checking the set's manifest) against GNU split,
# cat and cp on the same bytes, in one folder on one file system, checks its peak memory, and
# prints a self-contained report in Markdown: the machine, then each figure beside the standard
# tool's, their ratio and whether it meets its target (PASS or FAIL). The report is what the
# README's "Speed and memory" section holds below its text; paste it there to refresh it.
#   bench/bench.sh [VORLITH_CLI] [FOLDER]
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to /tmp.
# Inputs: a 1 GiB file (SIZE_MIB), cut into parts of 1423 blocks and of 100 MiB and joined back; a
# 100 MiB file (SMALL_MIB) cut into 102,400 parts of 1 KiB and joined back; a 4 GiB file (BIG_MIB)
# cut and joined as the first. Each figure is the median of RUNS runs (default 5; BIG_RUNS, default
# 3, for the 4 GiB input) with a warm cache, the outputs removed and the disk synced before each
# run, and the files that the run reads read just before it. The commands compared take turns, so that a busy machine slows them alike, and each ratio is
# the median of the runs' own ratios. With build-win/vorlith-cli.exe (or WIN_CLI) and Wine
# present, the Windows program is also timed under Wine against Wine's own copy.
# The folder it makes is removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-5}
big_runs=${BIG_RUNS:-3}
size_mib=${SIZE_MIB:-1024}
small_mib=${SMALL_MIB:-100}
big_mib=${BIG_MIB:-4096}
win_cli=${WIN_CLI:-$here/../build-win/vorlith-cli.exe}
wine=${VORLITH_WINE:-/usr/lib/wine/wine64}

# Targets: vorlith-cli's time over the standard tool's, and its peak memory.
target_tool=1.15 # split and join against GNU split and cat
target_cp=1.30   # split and join against cp of the same bytes
target_tiny=1.30 # the join of 102,400 parts of 1 KiB against cat
target_kib=8192  # peak memory, but for the join of the 102,400 parts, which holds their manifest

wineserver=${wine%/*}/wineserver
wine_started=
reads=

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

# warm PATH...: reads the files (of a folder: all its files) once. This machine's kernel takes pages
# that have not been read for a while back from the page cache on its own; without this, the first
# of two commands that take turns on the same input would pay for reading it in for both.
warm() { find "$@" -type f -exec cat {} + >/dev/null; }

# times NAME COMMAND...: runs COMMAND once with clean outputs, its input (the paths in $reads) in
# the page cache and a quiet disk, and adds its wall time and its processor time (user + system),
# in seconds, to the files wall.NAME and cpu.NAME.
times() {
    local name=$1
    shift
    find . -maxdepth 1 \( -name 'out.bin' -o -name 'part.*' -o -name 'x*' \) -delete
    # shellcheck disable=SC2086 # $reads is a list of paths without blanks
    warm $reads
    sync
    /usr/bin/time -f '%e %U %S' -o took.txt "$@" >/dev/null
    local wall user system
    read -r wall user system <took.txt
    echo "$wall" >>"wall.$name"
    echo "$user + $system" | bc >>"cpu.$name"
}

# median: the median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ratio KIND A B: the median over the runs of A's time over B's time in the same run.
ratio() { paste "$1.$2" "$1.$3" | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median | xargs printf '%.2f'; }

# seconds KIND NAME: the median time of NAME.
seconds() { median <"$1.$2" | xargs printf '%.2f'; }

# verdict RATIO TARGET: PASS or FAIL.
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }'; }

# Peak resident memory of "$@", in KiB.
peak_kib() {
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null
    cat rss.txt
}

# count_parts N: "N parts", or "1 part".
count_parts() { if [ "$1" = 1 ]; then echo "1 part"; else echo "$1 parts"; fi; }

# parts FOLDER: the names of a set's parts in order, for cat.
parts() { find "$1" -name 'part.*' ! -name '*.sfv' | sort -t. -k2 -n; }

# row TEXT NAME TOOL_TEXT TOOL TARGET: a table row for vorlith-cli's NAME against the tool's TOOL
# and against cp, judged on the wall-time ratios.
row() {
    local to_tool to_cp
    to_tool=$(ratio wall "$2" "$4")
    to_cp=$(ratio wall "$2" cp)
    printf '| %s | %s | %s | %s | %s ≤ %s %s | %s ≤ %s %s | %s / %s |\n' "$1" "$(seconds wall "$2")" "$3" \
        "$(seconds wall "$4")" "$to_tool" "$5" "$(verdict "$to_tool" "$5")" "$to_cp" "$target_cp" \
        "$(verdict "$to_cp" "$target_cp")" "$(seconds cpu "$2")" "$(seconds cpu "$4")"
}
# tiny_row: as row, for the parts of 1 KiB, which cp does not apply to.
tiny_row() {
    local to_tool
    to_tool=$(ratio wall "$2" "$4")
    printf '| %s | %s | %s | %s | %s ≤ %s %s | | %s / %s |\n' "$1" "$(seconds wall "$2")" "$3" "$(seconds wall "$4")" \
        "$to_tool" "$5" "$(verdict "$to_tool" "$5")" "$(seconds cpu "$2")" "$(seconds cpu "$4")"
}
header() {
    echo
    echo "| $1 | wall s | standard tool | wall s | × tool | × cp | processor s (vorlith-cli / tool) |"
    echo "|---|---|---|---|---|---|---|"
}

# large_input MIB RUNS: times the split and join of a MIB input against split, cat and cp, prints
# their rows, and adds the peak memory of the split and join to memory.txt.
large_input() {
    local mib=$1 count=$2 part=1423 part_mib=100
    local small_bytes=$((part * 1024)) large_bytes=$((part_mib << 20)) large_blocks=$((part_mib * 1024))
    rm -f wall.* cpu.*
    head -c "$((mib << 20))" /dev/urandom >input.bin
    # The joins read sets kept aside in the same folder; cat gets the parts' names in order.
    rm -rf set_small set_large
    mkdir set_small set_large
    "$cli" split input.bin set_small/part.zip "$part" >/dev/null
    "$cli" split input.bin set_large/part.zip "$large_blocks" >/dev/null
    parts set_small >small.list
    parts set_large >large.list
    for _ in $(seq "$count"); do
        reads=input.bin
        times cp cp input.bin out.bin
        times split_small "$cli" split input.bin part.zip "$part"
        times gnu_small split -b "$small_bytes" input.bin x
        times split_large "$cli" split input.bin part.zip "$large_blocks"
        times gnu_large split -b "$large_bytes" input.bin x
        reads=set_small
        times join_small "$cli" join set_small/part.1 out.bin
        times cat_small sh -c 'xargs cat <small.list >out.bin'
        reads=set_large
        times join_large "$cli" join set_large/part.1 out.bin
        times cat_large sh -c 'xargs cat <large.list >out.bin'
    done
    for set in set_small set_large; do
        "$cli" join "$set/part.1" out.bin >/dev/null && cmp -s input.bin out.bin ||
            { echo "the join of $set differs from its input" >&2; exit 1; }
    done
    header "$mib MiB input, median of $count runs"
    printf '| `cp` | %s | | | | | %s |\n' "$(seconds wall cp)" "$(seconds cpu cp)"
    row "\`vorlith-cli split\`, $part blocks a part ($(count_parts "$(wc -l <small.list)"))" split_small \
        "\`split -b $small_bytes\`" gnu_small "$target_tool"
    row "\`vorlith-cli split\`, $large_blocks blocks a part ($(count_parts "$(wc -l <large.list)"))" split_large \
        "\`split -b $large_bytes\`" gnu_large "$target_tool"
    row "\`vorlith-cli join\`, $(count_parts "$(wc -l <small.list)")" join_small "\`cat\`" cat_small "$target_tool"
    row "\`vorlith-cli join\`, $(count_parts "$(wc -l <large.list)")" join_large "\`cat\`" cat_large "$target_tool"
    echo "split, $mib MiB input, $part blocks a part|$(peak_kib "$cli" split input.bin part.zip "$part")" >>memory.txt
    echo "join, $mib MiB input, $(wc -l <small.list) parts|$(peak_kib "$cli" join set_small/part.1 out.bin)" >>memory.txt
    rm -rf set_small set_large input.bin out.bin part.* x*
}

# tiny_input: the 100 MiB input in parts of 1 KiB.
tiny_input() {
    rm -f wall.* cpu.*
    head -c "$((small_mib << 20))" /dev/urandom >small.bin
    mkdir tiny
    "$cli" split small.bin tiny/part.zip 1 >/dev/null
    parts tiny >tiny.list
    for _ in $(seq "$runs"); do
        reads=small.bin
        times split_tiny "$cli" split small.bin part.zip 1
        times gnu_tiny split -a 6 -b 1024 small.bin x
        reads=tiny
        times join_tiny "$cli" join tiny/part.1 out.bin
        times cat_tiny sh -c 'xargs cat <tiny.list >out.bin'
    done
    "$cli" join tiny/part.1 out.bin >/dev/null && cmp -s small.bin out.bin ||
        { echo "the join of the parts of 1 KiB differs from its input" >&2; exit 1; }
    header "$small_mib MiB input in parts of 1 KiB, median of $runs runs"
    tiny_row "\`vorlith-cli split\`, 1 block a part" split_tiny "\`split -b 1024\`" gnu_tiny "$target_tool"
    tiny_row "\`vorlith-cli join\`, $(wc -l <tiny.list) parts" join_tiny "\`cat\`" cat_tiny "$target_tiny"
    tiny_kib=$(peak_kib "$cli" join tiny/part.1 out.bin)
    rm -rf tiny small.bin out.bin part.* x*
}

# wine_times NAME COMMAND...: as times, for a Windows program under Wine. Its output goes to a
# file: Wine takes /dev/null for a console, to which the C runtime writes a character at a time.
wine_times() {
    local name=$1
    shift
    times "$name" sh -c 'exec "$0" "$@" </dev/null >wine-output.txt' "$wine" "$@"
}

# windows_input: vorlith-cli.exe under Wine against Wine's copy of the same 1 GiB file.
windows_input() {
    export WINEPREFIX=${WINEPREFIX:-$work/wine-prefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    rm -f wall.* cpu.*
    head -c "$((size_mib << 20))" /dev/urandom >input.bin
    # The prefix is made first; then one Wine server serves all runs, so that none pays for its start.
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1
    "$wineserver" -w
    "$wineserver" -p
    wine_started=1
    mkdir set_small set_large
    "$wine" "$win_cli" split input.bin set_small/part.zip 1423 </dev/null >wine-output.txt
    "$wine" "$win_cli" split input.bin set_large/part.zip 102400 </dev/null >wine-output.txt
    for _ in $(seq "$runs"); do
        reads=input.bin
        wine_times copy cmd /c copy /b input.bin out.bin
        wine_times split_small "$win_cli" split input.bin part.zip 1423
        wine_times split_large "$win_cli" split input.bin part.zip 102400
        reads=set_small
        wine_times join_small "$win_cli" join set_small/part.1 out.bin
        reads=set_large
        wine_times join_large "$win_cli" join set_large/part.1 out.bin
    done
    for set in set_small set_large; do
        "$wine" "$win_cli" join "$set/part.1" out.bin </dev/null >wine-output.txt && cmp -s input.bin out.bin ||
            { echo "the join of $set under Wine differs from its input" >&2; exit 1; }
    done
    echo
    echo "| $size_mib MiB input, $("$wine" --version) on this machine, median of $runs runs | wall s | standard tool | wall s | × copy | processor s (vorlith-cli.exe / copy) |"
    echo "|---|---|---|---|---|---|"
    local small large
    small=$(count_parts "$(parts set_small | wc -l)")
    large=$(count_parts "$(parts set_large | wc -l)")
    wine_row "\`vorlith-cli.exe split\`, 1423 blocks a part ($small)" split_small
    wine_row "\`vorlith-cli.exe split\`, 102400 blocks a part ($large)" split_large
    wine_row "\`vorlith-cli.exe join\`, $small" join_small
    wine_row "\`vorlith-cli.exe join\`, $large" join_large
    rm -rf set_small set_large input.bin out.bin part.*
}
# wine_row TEXT NAME: a row for NAME against Wine's copy, judged as against cp.
wine_row() {
    local to_copy
    to_copy=$(ratio wall "$2" copy)
    printf '| %s | %s | `cmd /c copy /b` | %s | %s ≤ %s %s | %s / %s |\n' "$1" "$(seconds wall "$2")" \
        "$(seconds wall copy)" "$to_copy" "$target_cp" "$(verdict "$to_copy" "$target_cp")" \
        "$(seconds cpu "$2")" "$(seconds cpu copy)"
}

fs_type=$(df --output=fstype "$work" | tail -1)
echo "### Measured on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors, $(date -u +%Y-%m-%d)"
echo
echo "- Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors," \
    "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),"\
    "$(systemd-detect-virt 2>/dev/null || echo 'virtualisation unknown'); $(. /etc/os-release && echo "$PRETTY_NAME"),"\
    "kernel $(uname -r); file system $fs_type; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)"
echo "- Programs: $("$cli" --version 2>&1 | head -1); split, cat and cp of $(split --version | head -1 | sed 's/^split (\(.*\))/\1/')"
echo "- Targets: split and join at most $target_tool × GNU split and cat and $target_cp × cp; the join of" \
    "the parts of 1 KiB at most $target_tiny × cat; peak memory at most $target_kib KiB" \
    "(the join of the parts of 1 KiB aside). Wall times; warm cache; every join checks the manifest, every split writes it."

rm -f memory.txt
large_input "$size_mib" "$runs"
tiny_input
large_input "$big_mib" "$big_runs"

echo
echo "| Peak resident memory of vorlith-cli | KiB | target |"
echo "|---|---|---|"
while IFS='|' read -r what kib; do
    echo "| $what | $kib | ≤ $target_kib $(verdict "$kib" "$target_kib") |"
done <memory.txt
echo "| join, $small_mib MiB input, $((small_mib << 10)) parts of 1 KiB (its manifest held) | $tiny_kib | |"

if [ -f "$win_cli" ] && [ -x "$wine" ]; then
    windows_input
else
    echo
    echo "(No Windows figures: $win_cli or $wine is missing.)"
fi
