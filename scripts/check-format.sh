#!/usr/bin/env bash
# Checks every tracked .cpp and .h against .clang-format (clang-format 14,
# clang-format --dry-run --Werror) and lists the files that differ. Nothing is
# changed; to format a file: clang-format -i FILE (-v: show every difference).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
verbose=0
[[ "${1:-}" == "-v" ]] && verbose=1
export verbose
unformatted=$(git ls-files -z -- '*.cpp' '*.h' ':!:build*/**' |
  xargs -0 -r -n 20 -P "${VELMORIN_JOBS:-$(nproc)}" sh -c '
    for f; do
      if [ "$verbose" = 1 ]; then
        clang-format --dry-run --Werror "$f" || echo "$f"
      elif ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
        echo "$f"
      fi
    done' sh | sort)
if [[ -n "$unformatted" ]]; then
  echo "$unformatted"
  echo "$(wc -l <<<"$unformatted") files differ from .clang-format (clang-format -i FILE formats one)" >&2
  exit 1
fi
echo "every .cpp and .h is formatted"
