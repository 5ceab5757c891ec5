#!/usr/bin/env bash
# Times a split in the real split window against `vorlith-cli split` of the same bytes into the same
# parts, in turns in one run, and prints a report in Markdown: the machine, then for each set the
# median wall times, the median of the runs' own ratios (window over command line) and whether it
# meets the target. The window runs through bench/window_bench_qt.cpp (the Qt split window, made
# from its layout, its fields filled and "Chop File" clicked; its run is timed until the window has
# drawn its last lines), and, when the Windows build and Wine are there, bench/window_bench_win32.cpp
# (the same for the Windows window, against vorlith-cli.exe, both under Wine).
#   bench/window_bench.sh [BUILD] [FOLDER]
# BUILD is the native build folder (default build/; the Windows one is build-win/ or WIN_BUILD);
# FOLDER is where the temporary files go (default /tmp). The drivers are built when missing.
# Sets: 60 MiB and 300 MiB (SETS, in MiB; 1000 bytes more, so that a short last part follows) in
# parts of 3 blocks: 20,481 and 102,401 parts. Each Qt row is the median of RUNS runs (default 5),
# headless (QT_QPA_PLATFORM=offscreen), and again at a virtual X display with a screen reader's
# AT-SPI bus in the session (the window then reports every change of its status box there), when
# Xvfb, dbus-run-session and at-spi2-core are installed. Under Wine, where every part file costs
# a millisecond or more in Wine itself, the Windows rows use WIN_SETS (default 60 MiB, 20,481
# parts; the 300 MiB set takes minutes a run there) and WIN_RUNS runs (default 3); WIN_SETS= (empty)
# leaves them out. The command line's time under Wine is taken less Wine's start and end of a
# program, which the window's time (from the click to its last line) does not hold.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
base=${2:-${TMPDIR:-/tmp}}
win_build=$(realpath -m "${WIN_BUILD:-$here/../build-win}")
runs=${RUNS:-5}
sets=${SETS:-60 300}
win_runs=${WIN_RUNS:-3}
win_sets=${WIN_SETS-60}
blocks=3
target=1.30
wine=${VORLITH_WINE:-/usr/lib/wine/wine64}

cli=$build/vorlith-cli
qt_driver=$build/bench/window_bench_qt
[ -x "$qt_driver" ] || cmake --build "$build" --target window_bench_qt >&2
win_cli=$win_build/vorlith-cli.exe
win_driver=$win_build/bench/window_bench_win32.exe
if [ -x "$wine" ] && [ -f "$win_cli" ] && [ ! -f "$win_driver" ]; then
    cmake --build "$win_build" --target window_bench_win32 >&2
fi

work=$(mktemp -d "$base/vorlith-window-bench.XXXXXX")
xvfb_pid=
wine_started=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$wine_started" ] && "${wine%/*}/wineserver" -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
cd "$work"

# median: the median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# ratio A B: the median over the runs of A's time over B's in the same run.
ratio() { paste "wall.$1" "wall.$2" | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median | xargs printf '%.2f'; }
seconds() { median <"wall.$1" | xargs printf '%.2f'; }
verdict() { awk -v r="$1" -v t="$target" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }'; }
# parts_of MIB: the number of parts of the MIB input (MIB MiB and 1000 bytes) at 3 blocks a part.
parts_of() { echo $((($1 * 1048576 + 1000 + blocks * 1024 - 1) / (blocks * 1024))); }

# fresh: an empty output folder, the input read just before (the page cache warm) and a quiet disk.
fresh() {
    rm -rf out
    mkdir out
    cat input.bin >/dev/null
    sync
}

# time_cli NAME COMMAND...: the wall seconds of COMMAND, added to wall.NAME. Its lines go to a file,
# as the window's go to its status box (Wine writes to /dev/null a character at a time).
time_cli() {
    local name=$1
    shift
    fresh
    /usr/bin/time -f '%e' -o took.txt "$@" >cli-lines.txt </dev/null
    cat took.txt >>"wall.$name"
}

# time_window NAME COMMAND...: the seconds that the driver COMMAND prints, added to wall.NAME.
time_window() {
    local name=$1
    shift
    fresh
    "$@" </dev/null 2>window-errors.txt | tr -d '\r' >>"wall.$name" || { cat window-errors.txt >&2; exit 1; }
}

row() { # row TEXT WINDOW CLI
    local r
    r=$(ratio "$2" "$3")
    printf '| %s | %s | %s | %s ≤ %s %s |\n' "$1" "$(seconds "$2")" "$(seconds "$3")" "$r" "$target" "$(verdict "$r")"
}

header() {
    echo
    echo "| $1 | window, wall s | command line, wall s | window × command line |"
    echo "|---|---|---|---|"
}

# qt_rows MODE: the Qt rows of every set, in MODE "headless" or "screen reader's bus".
qt_rows() {
    local mode=$1 mib parts
    header "Qt split window against \`vorlith-cli split\`, $mode, median of $runs runs"
    for mib in $sets; do
        parts=$(parts_of "$mib")
        head -c "$((mib * 1048576 + 1000))" /dev/urandom >input.bin
        rm -f wall.*
        for _ in $(seq "$runs"); do
            time_window window "$qt_driver" input.bin out/part "$blocks" "$parts"
            time_cli cli "$cli" split input.bin out/part "$blocks"
        done
        row "$mib MiB in $parts parts of $blocks KiB" window cli
    done
}

# start_x_server: a virtual X server on a display that it picks itself, named in $display.
display=
start_x_server() {
    mkfifo display.fifo
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.fifo >xvfb.log 2>&1 </dev/null &
    xvfb_pid=$!
    local number
    read -r -t 30 number <display.fifo || { cat xvfb.log >&2; exit 1; }
    display=:$number
}

echo "### The split window against the command line, $(date -u +%Y-%m-%d)"
echo
echo "- Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) processors, \
$(awk '/MemTotal/ { printf "%d GiB", $2 / 1048576 + 0.5 }' /proc/meminfo); $(. /etc/os-release && echo "$PRETTY_NAME"); \
kernel $(uname -r); file system $(df -T "$work" | awk 'NR == 2 { print $2 }'); load average at the start \
$(cut -d' ' -f1-3 /proc/loadavg)"
echo "- Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo '?'); the input's bytes are random; the page cache is warm;\
 the window and the command line take turns on the same input into the same emptied folder"
echo "- Target: the window's split at most $target × \`vorlith-cli split\` of the same set"

export QT_QPA_PLATFORM=offscreen
qt_rows "headless"

if command -v Xvfb >/dev/null && command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ]; then
    start_x_server
    # The session's AT-SPI bus starts when the window first asks for it, as under a desktop with
    # a screen reader; the window then reports its changes there.
    export -f qt_rows header row ratio seconds verdict median parts_of fresh time_cli time_window
    export runs sets blocks target cli qt_driver
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        XDG_RUNTIME_DIR=$work dbus-run-session -- bash -c 'qt_rows "at a virtual X display with the screen reader'"'"'s AT-SPI bus"'
else
    echo
    echo "(No rows at an X display with AT-SPI: Xvfb, dbus-run-session or at-spi2-core is missing.)"
fi

if [ -n "$win_sets" ] && [ -x "$wine" ] && [ -f "$win_cli" ] && [ -f "$win_driver" ]; then
    export WINEPREFIX=${WINEPREFIX:-$work/wine-prefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
    [ -n "$display" ] || start_x_server
    export DISPLAY=$display
    "$wine" wineboot --init >wine.log 2>&1 || { cat wine.log >&2; exit 1; }
    # One Wine server for all the runs, as for a person's session; ended at the end.
    "${wine%/*}/wineserver" -p 2>/dev/null || true
    wine_started=1
    header "Windows split window against \`vorlith-cli.exe split\`, both under $("$wine" --version), median of $win_runs runs"
    for mib in $win_sets; do
        parts=$(parts_of "$mib")
        head -c "$((mib * 1048576 + 1000))" /dev/urandom >input.bin
        rm -f wall.*
        input=$("$wine" winepath -w input.bin 2>/dev/null | tr -d '\r')
        output=$("$wine" winepath -w out 2>/dev/null | tr -d '\r')\\part
        for _ in $(seq "$win_runs"); do
            time_window window "$wine" "$win_driver" "$input" "$output" "$blocks" "$parts"
            time_cli cli "$wine" "$win_cli" split "$input" "$output" "$blocks"
            # The start and end of a program under Wine, which the window's time does not hold.
            time_cli start "$wine" "$win_cli" --version
            paste wall.cli wall.start | tail -1 | awk '{ print $1 - $2 }' >>wall.split
        done
        row "$mib MiB in $parts parts of $blocks KiB" window split
    done
    echo
    echo "(The command line's times are those of its whole run less the start and end of \`vorlith-cli.exe --version\` under Wine \
in the same turn, $(seconds start) s, which the window's time, from its click to its last line, does not hold.)"
fi
