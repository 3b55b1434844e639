#!/usr/bin/env bash
# Takes docs/screenshot.png: the program under Xvfb with a window manager,
# on a demo home whose Documents folder holds a few generated pictures.
# Needs xvfb, openbox, xdotool and ImageMagick (convert, import).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in Xvfb openbox xdotool convert import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh needs $tool" >&2; exit 1; }
done
cmake --preset dev >/dev/null
cmake --build --preset dev --target Sorvane >/dev/null

demo=$(mktemp -d /tmp/sorvane-demo-XXXXXX)
docs="$demo/home/Documents"
mkdir -p "$docs/Holiday 2024/Day 1" "$docs/Garden" "$docs/Cats & Dogs" "$docs/Empty" "$demo/home/.config" "$demo/run"
chmod 700 "$demo/run"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documents"' > "$demo/home/.config/user-dirs.dirs"
convert -size 800x600 gradient:skyblue-navy "$docs/Holiday 2024/beach.jpg"
convert -size 600x800 gradient:orange-red "$docs/Holiday 2024/cliffs.jpg"
convert -size 200x100 xc:red "$docs/Holiday 2024/Day 1/morning.png"
convert -size 640x480 xc:green "$docs/Garden/lawn.png"
convert -size 300x300 gradient:yellow-brown "$docs/Cats & Dogs/tom.jpg"

display=:97
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$program" "$wm" "$xvfb" 2>/dev/null || true; rm -rf "$demo"' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
HOME="$demo/home" XDG_CONFIG_HOME="$demo/home/.config" XDG_RUNTIME_DIR="$demo/run" DISPLAY=$display \
  build/dev/app/Sorvane &
program=$!
sleep 3
# Down the folder list to the holiday pictures.
DISPLAY=$display xdotool key Down Down Down
sleep 1
DISPLAY=$display import -window root docs/screenshot.png
echo "wrote docs/screenshot.png"
