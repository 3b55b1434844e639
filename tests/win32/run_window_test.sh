#!/usr/bin/env bash
# run_window_test.sh <folder> <window_test.exe> <Sorvane.exe>: runs the
# window tests under Wine on the X server of DISPLAY (private_x.sh), in the
# Wine prefix and home under <folder> (the home's freedesktop trash is
# Wine's Recycle Bin), with the Japanese fonts set up as the README does.
set -euo pipefail
folder=$1
test_program=$2
program=$3
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
for tool in import wine; do
  command -v "$tool" >/dev/null || { echo "the window tests need $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

"$scripts/wine-japanese-fonts.sh" "$folder"
# No window manager runs on this server: Wine places, sizes and maximises
# its windows itself.
"$scripts/wine-run.sh" "$folder" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
WINEPREFIX="$folder/prefix" wineserver -w
# Wine's drive Z: is the root of the file system; Wine starts a Linux
# program (the X screenshot, through sh) as it is, but does not wait for
# its end: the picture appears under its name only when it is whole.
windows() { printf 'Z:%s' "${1//\//\\}"; }
shot="$folder/screen.ppm"
"$scripts/wine-run.sh" "$folder" "$test_program" "$(windows "$program")" \
  "/bin/sh -c \"import -display $DISPLAY -window root -depth 8 ppm:$shot.part && mv $shot.part $shot\"" "$(windows "$shot")"
