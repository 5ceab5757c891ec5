#!/usr/bin/env bash
# Takes the README's pictures of the three windows of the Windows program from the real
# vorlith.exe under Wine, at a virtual X display, by driving it with the keyboard as a person would.
#   docs/take-windows-screenshots.sh [BUILD-WIN]      BUILD-WIN defaults to build-win (./build.sh windows)
# Needs Wine, Xvfb, xdotool and ImageMagick's import (Debian: wine64 fonts-wine xvfb xdotool imagemagick).
# Wine runs in the prefix of the Windows tests, BUILD-WIN/wine-prefix, and draws the windows' frames.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-win}")
out=docs/screenshots
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "missing $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done
[ -f "$build/vorlith.exe" ] || { echo "no $build/vorlith.exe: build it first (./build.sh windows)" >&2; exit 1; }

export WINEPREFIX=$build/wine-prefix
bash tests/wine/wine_prefix.sh start cmake/wine-run.sh
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; bash tests/wine/wine_prefix.sh stop' EXIT
export DISPLAY=$display
sleep 1

# Waits for a window whose title holds $1 and prints its id.
window() {
    for _ in $(seq 100); do
        xdotool search --name "$1" 2>/dev/null | head -1 && return
        sleep 0.2
    done
    echo "no window named $1 appeared" >&2
    exit 1
}
# Types the keys given, then lets the program draw what they brought.
keys() {
    xdotool key "$@"
    sleep 1
}

mkdir -p "$out"
VORLITH_WINE_DISPLAY=$display cmake/wine-run.sh "$build/vorlith.exe" &
program=$!
main=$(window "Welcome...")
sleep 1
import -window "$main" "$out/windows-main-window.png"

keys alt+c
split=$(window "Chop File")
import -window "$split" "$out/windows-split-window.png"
keys alt+m

keys alt+j
join=$(window "Join Files")
import -window "$join" "$out/windows-join-window.png"
keys alt+m

keys alt+q
wait $program
echo "Pictures in $out: $(ls "$out" | tr '\n' ' ')"
