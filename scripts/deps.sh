#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Quiet when everything is already there.
#   scripts/deps.sh [--stamp FILE]
# With --stamp, the check is skipped while FILE holds the hash of the package
# list below, and FILE is written after a successful check.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libfreetype-dev fonts-liberation imagemagick gifsicle libgif-dev
  libjpeg62-turbo-dev libsdl2-image-dev
  clang libclang-rt-dev clang-format
  python3 python3-pefile binutils-mingw-w64-x86-64
  libx11-dev libxtst-dev xvfb xdotool openbox wmctrl
  tinyproxy curl libasound2-dev libcddb2-dev ffmpeg
  lame cdparanoia python3-mutagen x11-utils libxres-dev
  liblnk-utils libcurl4-openssl-dev python3-pyftpdlib
)

stamp=
if [[ "${1:-}" == "--stamp" ]]; then
  stamp=${2:?--stamp needs a file}
fi
hash=$(printf '%s\n' "${packages[@]}" | sha1sum | cut -d' ' -f1)
if [[ -n "$stamp" && -f "$stamp" && "$(<"$stamp")" == "$hash" ]]; then
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [[ -n "$stamp" ]]; then
  mkdir -p "$(dirname "$stamp")"
  echo "$hash" > "$stamp"
fi
