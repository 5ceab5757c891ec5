#!/usr/bin/env bash
# Takes the README's pictures of the three windows from the real program, under a virtual X
# server, by driving it with the keyboard as a person would.
#   docs/take-screenshots.sh [VORLITH]      VORLITH defaults to build/vorlith
# Needs Xvfb, xdotool and ImageMagick's import (Debian: xvfb xdotool imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
vorlith=$(realpath "${1:-build/vorlith}")
out=docs/screenshots
source docs/screenshot-display.sh

# Gives window $1 the keyboard, then types the keys that follow.
keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key "$@"
    sleep 0.5
}

mkdir -p "$out"
"$vorlith" &
program=$!
main=$(window "Welcome...")
sleep 0.5
import -window "$main" "$out/main-window.png"

keys "$main" alt+c
split=$(window "Chop File")
import -window "$split" "$out/split-window.png"
keys "$split" alt+m

keys "$main" alt+j
join=$(window "Join Files")
import -window "$join" "$out/join-window.png"
keys "$join" alt+m

keys "$main" alt+q
wait $program
echo "Pictures in $out: $(ls "$out" | tr '\n' ' ')"
