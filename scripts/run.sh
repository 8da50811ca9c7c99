#!/usr/bin/env bash
# Installs what is missing, builds, and runs Velmorin32 on the default machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
"$root/build/tools/velmachine/velmachine" demo >/dev/null
exec "$root/build/programs/Velmorin32" "$@"
