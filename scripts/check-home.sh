#!/usr/bin/env bash
# Runs every test with a home folder of its own, empty and read-only, and fails
# when a test wrote anything there: tests work on temporary machines, never on
# the user's own files. (Root writes through the read-only mode; the check of
# what appeared in the folder catches that too.)
#   scripts/check-home.sh [build folder]     the folder defaults to build/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd)

home=$(mktemp -d)
trap 'chmod -R u+w "$home"; rm -rf "$home"' EXIT
chmod 555 "$home"

status=0
(cd "$build_dir" && env -u VELMORIN_MACHINE HOME="$home" XDG_DATA_HOME= \
    ctest -j "${VELMORIN_JOBS:-$(nproc)}" --output-on-failure --timeout 300) || status=$?

written=$(find "$home" -mindepth 1)
if [[ -n "$written" ]]; then
    echo "Tests wrote into the home folder:" >&2
    echo "$written" >&2
    exit 1
fi
exit "$status"
