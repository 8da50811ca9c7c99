#!/usr/bin/env bash
# Installs what is missing and builds the project.
#   scripts/build.sh              normal build in build/
#   scripts/build.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

build_dir="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir="$root/build-asan"
  options=(-DCMAKE_BUILD_TYPE=Debug -DVELMORIN_SANITIZE=ON)
fi

cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build_dir" -j "${VELMORIN_JOBS:-$(nproc)}"
