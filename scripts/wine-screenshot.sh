#!/usr/bin/env bash
# Takes docs/wine.png: the Windows build's Sorvane.exe under Wine, on Xvfb
# with openbox, in a Wine prefix of its own whose Documents folder holds a
# few generated pictures (Japanese names among them, shown with the fonts
# of wine-japanese-fonts.sh).
# Needs mingw-w64, wine, xvfb, openbox, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in Xvfb openbox xdotool convert import wine; do
  command -v "$tool" >/dev/null || { echo "wine-screenshot.sh needs $tool" >&2; exit 1; }
done
cmake --preset windows >/dev/null
cmake --build --preset windows --target Sorvane >/dev/null

folder=$(mktemp -d /tmp/sorvane-wine-screenshot-XXXXXX)
# Wine's Documents folder is the home that wine-run.sh gives it.
docs="$folder/home"
mkdir -p "$docs/京都 2026/奈良" "$docs/Family" "$docs/Garden"
picture() { # FILE WIDTH HEIGHT FROM TO
  convert -size "${2}x${3}" "plasma:$4-$5" -blur 0x1.5 -attenuate 0.3 +noise Gaussian -quality 88 "$1"
}
picture "$docs/京都 2026/IMG_2041.jpg" 1200 800 '#3a6ea5' '#f2d7b0' &
picture "$docs/京都 2026/IMG_2042.jpg" 1200 800 '#26305e' '#f59b5a' &
picture "$docs/京都 2026/金閣寺.jpg" 800 1200 '#1f4f8f' '#c9b27a' &
picture "$docs/Family/IMG_1876.jpg" 1200 800 '#2c7fcf' '#eedcaa' &
wait
printf 'not a picture\n' >"$docs/京都 2026/メモ.txt"

Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
trap 'WINEPREFIX="$folder/prefix" wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$folder"' EXIT
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$folder/display")"
openbox >/dev/null 2>&1 &

scripts/wine-japanese-fonts.sh "$folder"
scripts/wine-run.sh "$folder" build/windows/app/Sorvane.exe >/dev/null 2>&1 &

# Waits up to 30 seconds for a command to succeed.
await() {
  for _ in $(seq 150); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
# The caption names the first folder (Family) once the start folder is
# open; two steps down the folder list is the Kyoto one.
await xdotool search --name 'Family'
xdotool search --name 'Family' windowactivate --sync key --delay 100 Down Down
# The preview is painted once the screen holds the picture's many colours.
await xdotool search --name '京都 2026'
colourful() { [ "$(import -window root -depth 8 ppm:- | convert - -format '%k' info:)" -gt 1000 ]; }
await colourful
import -window root docs/wine.png
echo "docs/wine.png"
