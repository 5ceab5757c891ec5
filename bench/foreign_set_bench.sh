#!/usr/bin/env bash
# Times the join of another program's set, checked by its own check file, against cat of the same
# parts: a 1 GiB file cut by GNU split into the numbered parts of the other splitters
# (split -d -a 3 --numeric-suffixes=1 FILE FILE.) with a Total Commander .crc file beside them,
# once in parts of 1423 blocks and once in parts of 100 MiB; beside it, for comparison, the join of
# Vorlith's own set of the same parts with its manifest. Prints a report in Markdown that names the
# machine; a ratio is the median of the runs' own ratios of vorlith-cli's time over cat's, and the
# target is 1.25 x cat.
#   bench/foreign_set_bench.sh [VORLITH_CLI] [FOLDER]
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to /tmp. RUNS
# (default 5) turns each; SIZE_MIB (default 1024) the input's size. The commands take turns, with
# warm caches, the output removed and the disk synced before each, so that a busy machine slows
# them alike. The folder it makes is removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
target=1.25

work=$(mktemp -d "$base/vorlith-foreign-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed NAME COMMAND...: one run of COMMAND, its parts read just before and the disk quiet; adds its
# wall time and processor time to wall.NAME and cpu.NAME.
timed() {
    local name=$1
    shift
    rm -f out.bin
    cat set/* own/* >/dev/null
    sync
    /usr/bin/time -f '%e %U %S' -o took.txt "$@" >/dev/null
    local wall user system
    read -r wall user system <took.txt
    echo "$wall" >>"wall.$name"
    echo "$user + $system" | bc >>"cpu.$name"
}

seconds() { median <"$1.$2" | xargs printf '%.2f'; }
ratio() { paste "wall.$1" "wall.$2" | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median | xargs printf '%.2f'; }

head -c $((size_mib * 1024 * 1024)) /dev/urandom >movie.mkv
# The .crc as Total Commander writes it: the whole file's name, size and CRC-32.
crc=$(cksfv -b movie.mkv 2>/dev/null | awk '!/^;/ && NF { print toupper($NF) }')

echo "### Another program's set with its .crc, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors, $(date -u +%Y-%m-%d)"
echo
echo "- Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(df -T . | awk 'NR == 2 { print $2 }') file system"
echo "- Programs: $("$cli" --version 2>&1 | head -1); cat of $(cat --version | head -1 | sed 's/^cat (\(.*\))/\1/')"
echo "- Target: vorlith-cli join at most $target x cat of the same parts; wall times, warm cache, medians of $runs runs."
echo
echo "| ${size_mib} MiB input | wall s | cat wall s | x cat | processor s (vorlith-cli / cat) |"
echo "|---|---|---|---|---|"
for blocks in 1423 102400; do
    rm -rf set own wall.* cpu.*
    mkdir set own
    "$cli" split movie.mkv own/movie.zip $blocks >/dev/null
    (cd set && split -d -a 3 --numeric-suffixes=1 -b $((blocks * 1024)) ../movie.mkv movie.mkv.)
    printf 'filename=movie.mkv\r\nsize=%s\r\ncrc32=%s\r\n' "$(stat -c %s movie.mkv)" "$crc" >set/movie.mkv.crc
    count=$(find set -name 'movie.mkv.[0-9]*' | wc -l)
    for _ in $(seq "$runs"); do
        timed cat bash -c 'cat set/movie.mkv.[0-9]* >out.bin'
        # The join asks before it replaces a file: each starts without one, as cat's run did not.
        rm -f out.bin
        timed vorlith "$cli" join set/movie.mkv.001 out.bin
        cmp -s movie.mkv out.bin || { echo "the join's output differs from the input" >&2; exit 1; }
        rm -f out.bin
        timed own "$cli" join own/movie.1 out.bin
    done
    r=$(ratio vorlith cat)
    verdict=$(awk -v r="$r" -v t="$target" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }')
    echo "| \`vorlith-cli join\` of the numbered parts with the .crc, $blocks blocks a part ($count parts) | $(seconds wall vorlith) | $(seconds wall cat) | $r <= $target $verdict | $(seconds cpu vorlith) / $(seconds cpu cat) |"
    echo "| \`vorlith-cli join\` of its own set of the same parts with its manifest | $(seconds wall own) | $(seconds wall cat) | $(ratio own cat) | $(seconds cpu own) / $(seconds cpu cat) |"
done
