#!/usr/bin/env bash
# installer_test.sh <folder> <setup.exe> <Sorvane.exe>: the installer under
# Wine on the X server of DISPLAY (private_x.sh), in a Wine prefix of its
# own under <folder>, as a user runs it silently: Sorvane.exe lands in
# Program Files with a Start menu entry and an uninstaller, the installed
# program starts into its window, and the silent uninstall takes all of it
# away again.
set -euo pipefail
folder=$1
installer=$2
built=$3
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
for tool in wine xdotool; do
  command -v "$tool" >/dev/null || { echo "the installer test needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
run() { "$scripts/wine-run.sh" "$folder" "$@"; }
windows() { printf 'Z:%s' "${1//\//\\}"; }
drive="$folder/prefix/drive_c"
installed="$drive/Program Files/Sorvane"
entry="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvane/Sorvane.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane'
failed=0
fail() { echo "FAILED: $*"; failed=1; }

run "$(windows "$installer")" /S
WINEPREFIX="$folder/prefix" wineserver -w
cmp -s "$installed/Sorvane.exe" "$built" || fail "Program Files holds no copy of the built Sorvane.exe"
[ -f "$installed/Uninstall.exe" ] || fail "no uninstaller beside it"
[ -f "$entry" ] || fail "no Start menu entry"
run reg query "$key" /v DisplayVersion 2>/dev/null | grep -q DisplayVersion || fail "no entry among the installed programs"

# The installed program starts on the Documents folder: with a folder in
# it, its window's caption is that folder.
for documents in "$drive"/users/*/Documents; do mkdir -p "$documents/Trip 2026"; done
run 'C:\Program Files\Sorvane\Sorvane.exe' >/dev/null 2>&1 &
shown=0
for _ in $(seq 240); do
  if xdotool search --name 'Documents.Trip 2026' >/dev/null 2>&1; then shown=1; break; fi
  sleep 0.5
done
[ "$shown" -eq 1 ] || fail "the installed program showed no window"
WINEPREFIX="$folder/prefix" wineserver -k || true
wait || true

# In place (_?=): the uninstaller would otherwise copy itself away and
# return before it is done.
run 'C:\Program Files\Sorvane\Uninstall.exe' /S '_?=C:\Program Files\Sorvane'
WINEPREFIX="$folder/prefix" wineserver -w
[ ! -e "$installed/Sorvane.exe" ] || fail "Sorvane.exe is still installed"
[ ! -e "$entry" ] || fail "the Start menu entry is still there"
if run reg query "$key" >/dev/null 2>&1; then fail "the installed-programs entry is still there"; fi
[ "$failed" -eq 0 ] && echo "installed, started and uninstalled"
exit "$failed"
