#!/usr/bin/env bash
# private_x.sh <folder> <command> [arguments]: runs the command with a
# private X server of its own as DISPLAY, in a fresh <folder> (the Wine
# prefix and home of scripts/wine-run.sh go there), and ends the server
# and the prefix's Wine processes afterwards.
set -euo pipefail
folder=$1
shift
command -v Xvfb >/dev/null || { echo "needs Xvfb (scripts/install-deps.sh)" >&2; exit 1; }
rm -rf "$folder"
mkdir -p "$folder/home"
# The server picks a free display and writes its number to a descriptor.
mkfifo "$folder/display"
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
trap 'WINEPREFIX="$folder/prefix" wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
read -r display <"$folder/display"
export DISPLAY=":$display"
"$@"
