#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice:
# in the normal build and under AddressSanitizer + UndefinedBehaviorSanitizer;
# then checks that the optimised build compiles without warnings.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
for preset in dev asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
# The optimised build must stay warning-free too (the optimiser warns of more).
echo "=== release: configure and build"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
