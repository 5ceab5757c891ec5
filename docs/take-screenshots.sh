#!/usr/bin/env bash
# Takes the README's pictures of the three windows from the real program, under a virtual X
# server, by driving it with the keyboard as a person would.
#   docs/take-screenshots.sh [VORLITH]      VORLITH defaults to build/vorlith
# Needs Xvfb, xdotool and ImageMagick's import (Debian: xvfb xdotool imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
vorlith=$(realpath "${1:-build/vorlith}")
out=docs/screenshots
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "missing $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
export DISPLAY=$display
sleep 1

# Waits for a window whose title holds $1 and prints its id.
window() {
    for _ in $(seq 50); do
        xdotool search --name "$1" 2>/dev/null | head -1 && return
        sleep 0.2
    done
    echo "no window named $1 appeared" >&2
    exit 1
}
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
