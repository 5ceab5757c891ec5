#!/usr/bin/env bash
# Times recovery data: vorlith-cli split with and without --recovery, md5sum of the input (the
# floor: the format asks for an MD5 of every byte), and the reference client par2 making recovery
# data of the same slice size and count over the same parts; then the rebuild of two lost parts by
# vorlith-cli repair against par2 repair. Also the peak memory of a split with recovery data whose
# parts are one large part each.
#   bench/recovery_bench.sh [VORLITH_CLI] [FOLDER]
# VORLITH_CLI defaults to build/vorlith-cli; FOLDER (where the temporary files go) to /tmp.
# SIZE_MIB (default 1024) of input in parts of 1423 blocks; RECOVERY (default 2) parts of recovery
# data; every timing the median of RUNS runs (default 3), warm cache, wall and processor time
# (user + system). BIG_MIB (default 4096): the input for the memory figure, in one part.
set -euo pipefail
cli=$(realpath "${1:-$(dirname "$0")/../build/vorlith-cli}")
base=${2:-${TMPDIR:-/tmp}}
runs=${RUNS:-3}
size_mib=${SIZE_MIB:-1024}
big_mib=${BIG_MIB:-4096}
recovery=${RECOVERY:-2}
blocks=1423
slice=$((blocks * 1024))

work=$(mktemp -d "$base/vorlith-recovery-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# times NAME COMMAND...: runs COMMAND once and adds its wall and processor time to wall.NAME, cpu.NAME.
times() {
    local name=$1
    shift
    sync
    /usr/bin/time -f '%e %U %S' -o took.txt "$@" >/dev/null 2>&1
    read -r wall user system <took.txt
    echo "$wall" >>"wall.$name"
    echo "$user + $system" | bc >>"cpu.$name"
}
median() { sort -n "$1.$2" | sed -n "$(((runs + 1) / 2))p"; }
ratio() { echo "scale=2; $1 / $2" | bc; }
peak_kib() {
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null
    cat rss.txt
}

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
echo "Writing a ${size_mib} MiB input into $work ..."
head -c "$((size_mib << 20))" /dev/urandom >input.bin
mkdir set ref
"$cli" split input.bin set/part.zip "$blocks" >/dev/null
parts=$(ls set | grep -c '^part\.[0-9]*$')
part_names=$(cd set && ls | grep '^part\.[0-9]*$' | sort -t. -k2 -n | tr '\n' ' ')

# lose TWO parts of SET, then time REPAIR NAME COMMAND...
lose_two() {
    rm -f "$1/part.3" "$1/part.$((parts / 2))"
}

for _ in $(seq "$runs"); do
    rm -rf out && mkdir out
    times split "$cli" split input.bin out/part.zip "$blocks"
    rm -rf out && mkdir out
    times split_recovery "$cli" split --recovery "$recovery" input.bin out/part.zip "$blocks"
    times md5sum md5sum input.bin
    rm -f ref/*
    cp set/part.* ref/
    times par2_create sh -c "cd ref && par2 create -q -q -n1 -s$slice -c$recovery part.par2 $part_names"
    lose_two out
    times repair "$cli" repair out/part.1
    lose_two ref
    times par2_repair sh -c 'cd ref && par2 repair -q -q part.par2'
done
cmp -s <(cat $(for n in $part_names; do echo out/$n; done)) input.bin || { echo "repaired set differs" >&2; exit 1; }

printf '\n%-56s %18s %18s\n' "median of $runs runs (warm cache), $parts parts" "wall s  x md5sum" "processor s x md5sum"
row() {
    local line
    line=$(printf '%-56s' "$1")
    for kind in wall cpu; do
        line+=$(printf ' %10s %7s' "$(median $kind "$2")" "$(ratio "$(median $kind "$2")" "$(median $kind md5sum)")")
    done
    echo "$line"
}
row "vorlith-cli split" split
row "vorlith-cli split --recovery $recovery" split_recovery
row "md5sum input" md5sum
row "par2 create -s$slice -c$recovery (over the parts)" par2_create
row "vorlith-cli repair (2 parts lost)" repair
row "par2 repair (2 parts lost)" par2_repair
# The recovery data alone: what the split with it takes beyond the split without it.
extra() { echo "$(median "$1" split_recovery) - $(median "$1" split)" | bc; }
printf '\nThe recovery data alone: %s s of wall time, %s s of processor time; par2 create takes %s x and %s x as long.\n' \
    "$(extra wall)" "$(extra cpu)" "$(ratio "$(median wall par2_create)" "$(extra wall)")" \
    "$(ratio "$(median cpu par2_create)" "$(extra cpu)")"
printf 'Repair: par2 repair takes %s x the wall time and %s x the processor time of vorlith-cli repair.\n' \
    "$(ratio "$(median wall par2_repair)" "$(median wall repair)")" \
    "$(ratio "$(median cpu par2_repair)" "$(median cpu repair)")"

rm -rf set ref out input.bin
echo "Writing a ${big_mib} MiB input ..."
head -c "$((big_mib << 20))" /dev/urandom >input.bin
mkdir big
printf 'Peak resident memory of vorlith-cli split --recovery 1 of %s MiB in one part: %s KiB\n' "$big_mib" \
    "$(peak_kib "$cli" split --recovery 1 input.bin big/part.zip 0)"
