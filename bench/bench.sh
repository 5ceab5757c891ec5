#!/usr/bin/env bash
# Times vorlith-cli split and join (each writing or checking the set's manifest) against cp, GNU
# split and cat on the same bytes, in one folder on one file system, and reports the peak memory of
# vorlith-cli for two input sizes.
#   bench/bench.sh [VORLITH_CLI] [FOLDER]
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to /tmp.
# Two inputs: a 1 GiB file (SIZE_MIB), cut into parts of 1423 blocks and into one part; and a
# 100 MiB file (SMALL_MIB) cut into 102,400 parts of 1 KiB. Every timing is the median of RUNS runs
# (default 5) with a warm cache; the commands compared take turns, so that a busy machine slows
# them alike. Next to the wall time it reports the processor time (user + system), which other
# work on the machine disturbs less. The folder it makes is removed at the end.
set -euo pipefail
cli=$(realpath "${1:-$(dirname "$0")/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
small_mib=${SMALL_MIB:-100}
big_mib=${BIG_MIB:-4096}

work=$(mktemp -d "$base/vorlith-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# times NAME COMMAND...: runs COMMAND once with clean outputs and a quiet disk and adds its wall
# time and its processor time, in seconds, to the files wall.NAME and cpu.NAME.
times() {
    local name=$1
    shift
    find . -maxdepth 1 \( -name 'out.bin' -o -name 'part.*' -o -name 'x*' \) -delete
    sync
    /usr/bin/time -f '%e %U %S' -o took.txt "$@" >/dev/null
    read -r wall user system <took.txt
    echo "$wall" >>"wall.$name"
    echo "$user + $system" | bc >>"cpu.$name"
}

# median KIND NAME: the median of the wall or cpu times of NAME.
median() { sort -n "$1.$2" | sed -n "$(((runs + 1) / 2))p"; }

# Peak resident memory of "$@", in KiB.
peak_kib() {
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null
    cat rss.txt
}

ratio() { echo "scale=2; $1 / $2" | bc; }

echo "Writing a ${size_mib} MiB and a ${small_mib} MiB input into $work ..."
head -c "$((size_mib << 20))" /dev/urandom >input.bin
head -c "$((small_mib << 20))" /dev/urandom >small.bin
small=$((1423 * 1024))
large=$((1048576 * 1024))

# The joins read sets kept aside in the same folder; cat gets the parts' names in order.
mkdir set tiny
"$cli" split input.bin set/part.zip 1423 >/dev/null
"$cli" split small.bin tiny/part.zip 1 >/dev/null
ls set | grep -v sfv | sort -t. -k2 -n | sed 's|^|set/|' >set.list
ls tiny | grep -v sfv | sort -t. -k2 -n | sed 's|^|tiny/|' >tiny.list

for _ in $(seq "$runs"); do
    times cp cp input.bin out.bin
    times split_small "$cli" split input.bin part.zip 1423
    times gnu_small split -b "$small" input.bin x
    times split_large "$cli" split input.bin part.zip 1048576
    times gnu_large split -b "$large" input.bin x
    times join "$cli" join set/part.1 out.bin
    times cat sh -c 'xargs cat <set.list >out.bin'
    times split_tiny "$cli" split small.bin part.zip 1
    times gnu_tiny split -a 6 -b 1024 small.bin x
    times join_tiny "$cli" join tiny/part.1 out.bin
    times cat_tiny sh -c 'xargs cat <tiny.list >out.bin'
done
"$cli" join set/part.1 out.bin >/dev/null && cmp -s input.bin out.bin || { echo "join differs from input" >&2; exit 1; }
"$cli" join tiny/part.1 out.bin >/dev/null && cmp -s small.bin out.bin || { echo "join differs from input" >&2; exit 1; }

printf '\n%-44s %22s %22s\n' "median of $runs runs (warm cache)" "wall s   x cp  x GNU" "processor s  x cp  x GNU"
# row TEXT NAME [NAME TO COMPARE WITH]
row() {
    local line
    line=$(printf '%-44s' "$1")
    for kind in wall cpu; do
        line+=$(printf ' %10s %5s %5s' "$(median $kind "$2")" "$(ratio "$(median $kind "$2")" "$(median $kind cp)")" \
            "${3:+$(ratio "$(median $kind "$2")" "$(median $kind "$3")")}")
    done
    echo "$line"
}
echo "${size_mib} MiB input"
row "cp" cp
row "vorlith-cli split, 1423 blocks a part" split_small gnu_small
row "split -b $small" gnu_small
row "vorlith-cli split, 1048576 blocks a part" split_large gnu_large
row "split -b $large" gnu_large
row "vorlith-cli join ($(wc -l <set.list) parts)" join cat
row "cat parts > out" cat
echo "${small_mib} MiB input in parts of 1 KiB"
row "vorlith-cli split, 1 block a part" split_tiny gnu_tiny
row "split -b 1024" gnu_tiny
row "vorlith-cli join ($(wc -l <tiny.list) parts)" join_tiny cat_tiny
row "cat parts > out" cat_tiny

rss_small=$(peak_kib "$cli" split input.bin part.zip 1423)
rss_join=$(peak_kib "$cli" join set/part.1 out.bin)
rss_tiny=$(peak_kib "$cli" join tiny/part.1 out.bin)
rm -rf set tiny input.bin small.bin out.bin part.*
echo "Writing a ${big_mib} MiB input ..."
head -c "$((big_mib << 20))" /dev/urandom >input.bin
rss_big=$(peak_kib "$cli" split input.bin part.zip 1423)
rss_big_join=$(peak_kib "$cli" join part.1 out.bin)
printf '\nPeak resident memory of vorlith-cli (KiB): split %s / join %s at %s MiB, split %s / join %s at %s MiB;\n' \
    "$rss_small" "$rss_join" "$size_mib" "$rss_big" "$rss_big_join" "$big_mib"
printf 'join of the %s parts of 1 KiB: %s\n' "$((small_mib << 10))" "$rss_tiny"
