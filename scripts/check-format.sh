#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as .clang-format says.
# Formatting-only commits are listed in .git-blame-ignore-revs
# (git config blame.ignoreRevsFile .git-blame-ignore-revs).
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' '*.cpp.in' '*.h.in' | xargs -0 "$format" --dry-run -Werror
