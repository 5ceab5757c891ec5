#!/usr/bin/env bash
# Long fuzz runs of every target, after ./build.sh test has made build-asan.
#   fuzz/run-long.sh [SECONDS]    each target runs SECONDS (default 600), one after the other
# What a run finds that widens coverage is kept in build-asan/fuzz/NAME-corpus and goes on in the
# next run; a broken property or a sanitizer report stops the run and leaves the input in
# build-asan/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
build=build-asan
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "$build does not exist yet: run ./build.sh test first" >&2
    exit 2
fi
cmake --build "$build" --target names_fuzz int_parse_fuzz par2_reader_fuzz check_files_fuzz

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
mkdir -p "$build/fuzz/artifacts"
for name in names int_parse par2_reader check_files; do
    mkdir -p "$build/fuzz/$name-corpus"
    echo "== ${name}_fuzz for $seconds s"
    # The limits of the short runs in the tests: 20 s and 1 GiB for each input, no allocation of 256 MiB.
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=256 \
        -artifact_prefix="$build/fuzz/artifacts/" "$build/fuzz/$name-corpus" "fuzz/corpus/$name"
done
