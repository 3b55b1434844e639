#!/usr/bin/env bash
# Installs what is missing, checks that the optimised build compiles without
# warnings, then builds and runs the whole test suite twice: in the normal
# build and under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# The optimiser warns of more than the debug builds do.
echo "=== release: configure and build"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

for preset in dev asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
