#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh <folder> <program> [arguments].
# The folder (the build tree's own) holds the Wine prefix, made and booted
# once, and the home that Wine sees, whose freedesktop trash is Wine's
# Recycle Bin, so that nothing reaches the user's own prefix or trash.
# Wine's debug channels stay quiet.
set -euo pipefail
folder=$(realpath -m "$1")
shift

export HOME="$folder/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export WINEPREFIX="$folder/prefix" WINEDEBUG=-all
# No offer to install Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"

if [ ! -e "$WINEPREFIX/.booted" ]; then
  # ctest starts several programs at once: one makes the prefix, the others
  # wait for it.
  exec 9>"$folder/boot.lock"
  flock 9
  if [ ! -e "$WINEPREFIX/.booted" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    touch "$WINEPREFIX/.booted"
  fi
  exec 9>&-
fi
exec wine "$@"
