#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh <folder> <program> [arguments].
# wine-run.sh <folder> --start-server | --stop-server: starts the prefix's
# wineserver before a test run and ends it afterwards. An idle server shuts
# down three seconds after its last program, and a program that starts just
# then can fail with its work done; so the server is kept for a minute after
# each program, and a server left by an interrupted run ends by itself.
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
    wineboot --init </dev/null >/dev/null 2>&1 9>&-
    wineserver --wait 9>&-
    touch "$WINEPREFIX/.booted"
  fi
  exec 9>&-
fi
# The server outlives each program by a minute rather than Wine's three
# seconds, so that it is not shutting down when the next program starts.
# Where one runs already, this one gives way at once. A new server's system
# processes (services, devices) start with its first program and live as
# long as the server, holding that program's output open, on which a caller
# such as ctest waits: so they are started first, with no output, while
# the other programs wait.
exec 8>"$folder/server.lock"
flock 8
# (Nothing started here keeps the lock: fd 8 is closed for it.)
if wineserver --persistent=60 </dev/null >/dev/null 2>&1 8>&-; then
  wine cmd /c exit </dev/null >/dev/null 2>&1 8>&- || true
fi
exec 8>&-

case "${1:-}" in
  --start-server) exit 0 ;;
  --stop-server)
    wineserver --kill 2>/dev/null || true
    exit 0
    ;;
esac
exec wine "$@"
