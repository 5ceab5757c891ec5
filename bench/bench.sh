#!/usr/bin/env bash
# Times vorlith-cli split and join against cp, split and cat on the same freshly written file, in
# one folder on one file system, and reports the peak memory of vorlith-cli for two input sizes.
#   bench/bench.sh [VORLITH_CLI] [FOLDER]
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to /tmp.
# Every timing is the median of RUNS runs (default 5) with a warm cache; the folder it makes is
# removed at the end.
set -euo pipefail
cli=$(realpath "${1:-$(dirname "$0")/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
big_mib=${BIG_MIB:-4096}

work=$(mktemp -d "$base/vorlith-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Runs "$@" once with clean outputs and a quiet disk; prints the wall time in seconds.
time_once() {
    rm -f out.bin part.* x*
    sync
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}

# Median wall time of $runs runs of "$@".
median() {
    for _ in $(seq "$runs"); do time_once "$@"; done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# Peak resident memory of "$@", in KiB.
peak_kib() {
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null
    cat rss.txt
}

ratio() { echo "scale=2; $1 / $2" | bc; }

echo "Writing a ${size_mib} MiB input into $work ..."
head -c "$((size_mib << 20))" /dev/urandom > input.bin
small=$((1423 * 1024))
large=$((1048576 * 1024))

cp_time=$(median cp input.bin out.bin)
split_small=$(median "$cli" split input.bin part.zip 1423)
split_large=$(median "$cli" split input.bin part.zip 1048576)
gnu_small=$(median split -b "$small" input.bin x)
gnu_large=$(median split -b "$large" input.bin x)

# The join reads a set kept aside, in the same folder.
mkdir set && "$cli" split input.bin set/part.zip 1423 >/dev/null
join_time=$(median "$cli" join set/part.1 out.bin)
cat_time=$(median sh -c 'cat $(ls set/part.* | sort -t. -k2 -n) > out.bin')
"$cli" join set/part.1 out.bin >/dev/null && cmp -s input.bin out.bin || { echo "join differs from input" >&2; exit 1; }

printf '\n%-44s %8s %8s\n' "${size_mib} MiB, median of $runs runs (warm cache)" "seconds" "x cp"
row() { printf '%-44s %8s %8s\n' "$1" "$2" "$(ratio "$2" "$cp_time")"; }
row "cp" "$cp_time"
row "vorlith-cli split, 1423 blocks a part" "$split_small"
row "split -b $small" "$gnu_small"
row "vorlith-cli split, 1048576 blocks a part" "$split_large"
row "split -b $large" "$gnu_large"
row "vorlith-cli join ($(ls set | wc -l) parts)" "$join_time"
row "cat parts > out" "$cat_time"

rm -f part.*
rss_small=$(peak_kib "$cli" split input.bin part.zip 1423)
rss_join=$(peak_kib "$cli" join set/part.1 out.bin)
rm -rf set input.bin out.bin part.*
echo "Writing a ${big_mib} MiB input ..."
head -c "$((big_mib << 20))" /dev/urandom > input.bin
rss_big=$(peak_kib "$cli" split input.bin part.zip 1423)
rss_big_join=$(peak_kib "$cli" join part.1 out.bin)
printf '\nPeak resident memory of vorlith-cli (KiB): split %s / join %s at %s MiB, split %s / join %s at %s MiB\n' \
    "$rss_small" "$rss_join" "$size_mib" "$rss_big" "$rss_big_join" "$big_mib"
