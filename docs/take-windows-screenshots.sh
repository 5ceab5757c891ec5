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
[ -f "$build/vorlith.exe" ] || { echo "no $build/vorlith.exe: build it first (./build.sh windows)" >&2; exit 1; }
source docs/screenshot-display.sh

export WINEPREFIX=$build/wine-prefix
bash tests/win32/wine_prefix.sh start cmake/wine-run.sh
trap 'kill $display_server 2>/dev/null; bash tests/win32/wine_prefix.sh stop' EXIT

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
