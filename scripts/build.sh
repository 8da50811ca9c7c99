#!/usr/bin/env bash
# Installs what is missing and builds the project.
#   scripts/build.sh              normal build in build/
#   scripts/build.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
#   scripts/build.sh --clang      Clang build in build-clang/
#   --werror (or CI=true)         warnings are errors
# Nothing is re-checked when nothing changed: the package check is skipped
# while the package list is the one last checked, and CMake is configured only
# when the build folder is new or its options changed (ninja re-runs CMake by
# itself when a CMakeLists.txt changes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-options.sh"
velmorin_build_options "$root" "$@"

"$root/scripts/deps.sh" --stamp "$build_dir/deps.stamp"

options_stamp="$build_dir/options.stamp"
if [[ ! -f "$build_dir/build.ninja" || ! -f "$options_stamp" ||
      "$(<"$options_stamp")" != "${build_options[*]}" ]]; then
  cmake -S "$root" -B "$build_dir" "${build_options[@]}" >/dev/null
  echo "${build_options[*]}" > "$options_stamp"
fi
ninja -C "$build_dir" -j "${VELMORIN_JOBS:-$(nproc)}"
