#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs them side by side, each
# first over its kept inputs, then searching for the given time.
#
#   scripts/fuzz.sh [seconds] [processes per target] [target...]
#
# Defaults: 60 seconds, 1 process, every target (picture, heif, jxl,
# camera_raw, cmyk_jpeg, jpeg_exif, hidden_list, version_strings, os_release,
# wide_text). Each target grows a corpus of its own in
# build/fuzz/corpus/<target>, from the seeds in tests/fuzz/corpus/<target>;
# an input that makes it fail is written to build/fuzz/crashes/<target>/ and
# belongs, once fixed, in tests/fuzz/crashes/<target>/, where the regular
# tests run it. Logs: build/fuzz/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
processes=${2:-1}
targets=("${@:3}")
[ ${#targets[@]} -gt 0 ] || targets=(picture heif jxl camera_raw cmyk_jpeg jpeg_exif hidden_list version_strings os_release wide_text)

CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVANE_FUZZ=ON \
  -DSORVANE_BUILD_TESTS=OFF -DSORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "${JOBS:-8}" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
cat tests/lsan.supp tests/fuzz/lsan.supp >build/fuzz/lsan.supp
export LSAN_OPTIONS="suppressions=$PWD/build/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
  kept=("tests/fuzz/corpus/$target")
  [ -d "tests/fuzz/crashes/$target" ] && kept+=("tests/fuzz/crashes/$target")
  fork=()
  [ "$processes" -gt 1 ] && fork=("-fork=$processes")
  "build/fuzz/tests/fuzz/fuzz_$target" "build/fuzz/corpus/$target" "${kept[@]}" "${fork[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$target/" >"build/fuzz/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    echo "=== fuzz $target: $(grep -E '^(#[0-9]+|stat::number_of_executed_units)' "build/fuzz/$target.log" | tail -1)"
  else
    echo "=== fuzz $target FAILED (build/fuzz/$target.log, inputs in build/fuzz/crashes/$target/):"
    tail -40 "build/fuzz/$target.log"
    failed=1
  fi
done
exit $failed
