#!/usr/bin/env bash
# Takes docs/screenshot.png (the main window) and docs/about.png (the about
# window): the program under Xvfb with openbox, on the home /home/alex whose
# Documents folder holds a few generated photographs. The home is a tmpfs
# over /home in a mount namespace of the script's own, which the rest of the
# system never sees.
# Needs xvfb, openbox, xdotool, x11-utils (xprop), ImageMagick (convert,
# import) and util-linux (unshare).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${SORVANE_SCREENSHOT_HOME:-}" ]; then
  for tool in Xvfb openbox xdotool xprop convert import unshare; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh needs $tool" >&2; exit 1; }
  done
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target Sorvane >/dev/null
  namespace=(--mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
  exec env SORVANE_SCREENSHOT_HOME=/home/alex unshare "${namespace[@]}" bash "$0"
fi

mount -t tmpfs -o mode=0755 demo-home /home
home=$SORVANE_SCREENSHOT_HOME
docs="$home/Documents"
work=$(mktemp -d /tmp/sorvane-screenshot-XXXXXX)
mkdir -p "$docs/2026-08 Kyoto/Nara day trip" "$docs/Family" "$docs/Garden" "$docs/Scans" \
  "$home/.config" "$work/run"
chmod 700 "$work/run"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documents"' >"$home/.config/user-dirs.dirs"
printf 'Receipts, 2025\n' >"$docs/Scans/tax-2025.txt"

# A landscape that reads as a photograph: a sky gradient, two or three
# ridges whose skylines and textures are plasma noise, and film grain; with
# "lake", the upper two thirds are mirrored in still water.
# landscape FILE WIDTH HEIGHT SKY_TOP SKY_HORIZON FAR_DARK FAR_LIGHT MID_DARK MID_LIGHT NEAR_DARK NEAR_LIGHT [lake]
landscape() {
  local out=$1 w=$2 h=$3 t
  t=$(mktemp -d "$work/picture-XXXXXX")
  convert -size "${w}x${h}" gradient:"$4"-"$5" "$t/sky.png"
  convert -size "${w}x${h}" gradient:black-white "$t/down.png"
  ridge() { # N TOP% SPREAD% DARK LIGHT DETAIL%
    convert -size "${w}x1" plasma:fractal -colorspace gray -blur 0x30 -auto-level "$t/big.png"
    convert -size "${w}x1" plasma:fractal -colorspace gray -blur 0x3 -auto-level "$t/small.png"
    convert "$t/big.png" "$t/small.png" -compose blend -define compose:args="$6" -composite \
      -scale "${w}x${h}!" +level "$2%,$(($2 + $3))%" "$t/skyline.png"
    convert "$t/down.png" "$t/skyline.png" -compose minus_src -composite -threshold 0 -blur 0x0.8 "$t/mask$1.png"
    convert -size "${w}x${h}" plasma:fractal -colorspace gray -blur 0x1 -auto-level \
      "$t/down.png" -compose overlay -composite +level-colors "$4","$5" "$t/colour$1.png"
  }
  ridge 1 28 24 "$6" "$7" 14
  ridge 2 46 16 "$8" "$9" 9
  convert "$t/sky.png" "$t/colour1.png" "$t/mask1.png" -composite \
    "$t/colour2.png" "$t/mask2.png" -composite "$t/scene.png"
  if [ "${12:-}" = lake ]; then
    convert "$t/scene.png" -crop "${w}x$((h * 2 / 3))+0+0" +repage "$t/top.png"
    convert "$t/top.png" -flip -crop "${w}x$((h - h * 2 / 3))+0+0" +repage -motion-blur 0x6+90 \
      -fill '#1d3550' -colorize 35% "$t/water.png"
    convert "$t/top.png" "$t/water.png" -append "$t/scene.png"
  else
    ridge 3 64 10 "${10}" "${11}" 5
    convert "$t/scene.png" "$t/colour3.png" "$t/mask3.png" -composite "$t/scene.png"
  fi
  convert "$t/scene.png" -attenuate 0.35 +noise Gaussian -blur 0x0.5 -quality 88 "$out"
  rm -rf "$t"
}

kyoto="$docs/2026-08 Kyoto"
landscape "$kyoto/IMG_2041.jpg" 1200 800 '#26305e' '#f59b5a' '#5a4f6e' '#7d6b86' '#2e2a3c' '#463b52' - - lake &
landscape "$kyoto/IMG_2042.jpg" 1200 800 '#3a6ea5' '#f2d7b0' '#7c8aa3' '#a3adc0' '#2f4b36' '#55704c' '#4f6d24' '#a2b552' &
landscape "$kyoto/IMG_2043.jpg" 1200 800 '#9bb3c9' '#e9e4da' '#a9b3bd' '#c3c9cf' '#5f7468' '#7f9086' '#3e5a2e' '#6f8a44' &
landscape "$kyoto/IMG_2044.jpg" 800 1200 '#1f4f8f' '#bcd8ee' '#6f86a6' '#93a7c2' '#24452c' '#3f6446' '#566b2a' '#8fa04a' &
landscape "$kyoto/Nara day trip/IMG_2107.jpg" 1200 800 '#4a7fbf' '#dfeaf2' '#7f95ad' '#a5b6c8' '#3a5a2c' '#6a8a4a' '#7a8a3a' '#c2c272' &
landscape "$docs/Family/IMG_1876.jpg" 1200 800 '#2c7fcf' '#cfe6f5' '#5e8fb8' '#7fa9cc' '#1e5f8a' '#3f86b0' '#c9b27a' '#eedcaa' &
landscape "$docs/Garden/IMG_1733.jpg" 1200 800 '#5d8fc9' '#eef2e8' '#6e8a6a' '#8fa88a' '#355e28' '#5a8a3a' '#2e5a1e' '#6c9a3a' &
wait

# Waits up to 20 seconds for a command to succeed.
await() {
  for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  echo "screenshot.sh: gave up waiting for: $*" >&2
  return 1
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${program:-}" "${wm:-}" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
await test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
HOME="$home" openbox >/dev/null 2>&1 &
wm=$!
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/run" build/dev/app/Sorvane &
program=$!
await xdotool search --onlyvisible --name "^$docs/2026-08 Kyoto/\$"

# To the file list and the next picture, as in culling.
xdotool key Right Down
sleep 1
import -window root docs/screenshot.png
echo "wrote docs/screenshot.png"

# Help > Version: the about window over the main window.
xdotool mousemove 152 26 click 1
sleep 0.5
xdotool mousemove 180 46 click 1
await xdotool search --onlyvisible --name ' - InfoForm$'
about=$(xdotool search --onlyvisible --name ' - InfoForm$' | head -1)
sleep 1
import -frame -window "$about" docs/about.png
echo "wrote docs/about.png"
