# Shared by the scripts that take the README's pictures: a virtual X display and a way to find
# windows on it and type to them. Source it; it starts the display at once and ends it on exit.
# Needs Xvfb, xdotool and ImageMagick's import (Debian: xvfb xdotool imagemagick).
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "missing $tool: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
display_server=$!
trap 'kill $display_server 2>/dev/null' EXIT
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
