#!/usr/bin/env bash
# Checks every tracked .cpp and .h against .clang-format (clang-format 14) and
# lists the files that differ. Nothing is changed; to format a file:
#   clang-format -i FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z -- '*.cpp' '*.h' ':!:build*/**' |
  xargs -0 -r -n 50 -P "${VELMORIN_JOBS:-$(nproc)}" clang-format --dry-run --Werror
