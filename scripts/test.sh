#!/usr/bin/env bash
# Installs what is missing, then builds, without a warning, and runs the
# whole test suite three times: in the optimised Release build, in the normal
# build and under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# The optimiser warns of more than the debug builds do, and a packager's
# plain Release configure builds the tests too.
for preset in release dev asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
