#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the project's own sources, as the dev
# build compiles them; any finding fails. Needs build/dev configured.
#
#   scripts/check-tidy.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/dev/compile_commands.json ] || cmake --preset dev >/dev/null
# Sources that moc and the build generate are not ours to tidy.
run-clang-tidy-14 -p build/dev -j "${1:-$(nproc)}" -quiet \
  "^$PWD/(app|browser|display|ui|about|platform|tests|bench)/.*\.cpp$" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >build/dev/tidy.log || true
if grep -qE '(warning|error): ' build/dev/tidy.log; then
  grep -E -A3 '(warning|error): ' build/dev/tidy.log
  echo "clang-tidy found the above (build/dev/tidy.log)" >&2
  exit 1
fi
checked=$(grep -c '^clang-tidy-14 ' build/dev/tidy.log || true)
[ "$checked" -gt 0 ] || { cat build/dev/tidy.log; echo "clang-tidy checked nothing" >&2; exit 1; }
echo "clang-tidy: nothing found in $checked sources"
