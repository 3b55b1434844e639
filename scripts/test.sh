#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds, without a
# warning, and runs the whole test suite three times: in the optimised
# Release build, in the normal build and under AddressSanitizer +
# UndefinedBehaviorSanitizer; the picture decoding's tests under
# ThreadSanitizer; then cross-compiles the Windows build with mingw-w64 and
# runs its tests under Wine; then runs clang-tidy over the sources, and
# builds the fuzz targets with clang and runs each over its kept inputs and
# for a short search (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

echo "=== format"
bash scripts/check-format.sh

# The optimiser warns of more than the debug builds do, and a packager's
# plain Release configure builds the tests too.
for preset in release dev asan; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs" | tee "build/$preset/ctest.log"
done

# The picture decoding runs on threads of its own: its tests again under
# ThreadSanitizer (the preset builds only those).
echo "=== tsan: configure, build and the decoding's tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# The Windows build: the toolkit-free libraries, the Windows platform layer
# and their tests, run under Wine in a prefix of the build tree's own.
echo "=== windows: configure and build (mingw-w64)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
echo "=== windows: tests under Wine"
ctest --preset windows -j "$jobs" | tee build/windows/ctest.log

echo "=== clang-tidy"
bash scripts/check-tidy.sh "$jobs"

# A test that cannot run here says why; a silent skip must be seen.
echo "=== skipped tests"
for preset in release dev asan windows; do
  # A parameterised test's name goes on with "  # GetParam() = ...".
  { grep -oP '^\s+\d+ - \K.*(?= \(Skipped\))' "build/$preset/ctest.log" || true; } | sed 's/  # .*//' |
    while read -r name; do
      reason=$(ctest --test-dir "build/$preset" -R "^${name//./\\.}( |\$)" -V 2>/dev/null |
        grep -A1 ': Skipped$' | tail -n 1 | sed 's/^[0-9]*: //' || true)
      echo "$preset: $name: ${reason:-no reason given}"
    done
done

echo "=== fuzz: build with clang, kept inputs and ${SORVANE_CI_FUZZ_SECONDS:-30} s of search for each target"
JOBS=$jobs bash scripts/fuzz.sh "${SORVANE_CI_FUZZ_SECONDS:-30}"
