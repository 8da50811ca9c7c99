#!/usr/bin/env bash
# Builds the setup of Velmorin32 on a machine with "Fendrel32 -b": the built
# player, image library, uninstaller and stand-ins (tools/SetupStandIns) and
# the texts of installer/distribution/ become the sources in
# C:\Fendrel32\Source, the installer library (the loading program) lies in
# C:\Fendrel32\Library, and BUILD.INF beside Fendrel32 names the build
# folder C:\Fendrel32\Build, which then holds setup.exe.
#   scripts/build-setup.sh    on $VELMORIN_MACHINE (default: the user's machine)
# The programs are taken from $VELMORIN_BUILD_DIR (default: build/).
# The machine's drive C is taken to be its folder drives/c (the default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORIN_BUILD_DIR:-$root/build}
# Setups built at once from one build folder (tests running side by side)
# take turns: each runs ninja there and rewrites its BUILD.INF.
exec {turn}>"$build/build-setup.lock"
flock "$turn"
ninja -C "$build" -j "${VELMORIN_JOBS:-$(nproc)}" Velmorin32 Fendrel32 uninstall HarvicorLoadProgram NViewLib \
  SetupStandIns velmachine velrip >/dev/null
velmachine=$build/tools/velmachine/velmachine
machine=${VELMORIN_MACHINE:-${XDG_DATA_HOME:-$HOME/.local/share}/velmorin-machine}
"$velmachine" drives >/dev/null # makes a new machine
drive_c=$machine/drives/c
source=$drive_c/Fendrel32/Source
library=$drive_c/Fendrel32/Library
mkdir -p "$source" "$library" "$drive_c/Fendrel32/Build"

# The built programs go without their debugging information, which would make
# up most of the setup.
ship() { strip --strip-debug -o "$2" "$1"; }

ship "$build/programs/Velmorin32" "$source/Velmorin32.exe"
ship "$build/installer/uninstaller/uninstall" "$source/uninstall.exe"
ship "$build/pictures/nviewlib/NViewLib.dll" "$source/Nviewlib.dll"
# The extractor and the plug-in files that set it and lame up (Read Plug In).
ship "$build/tools/velrip/velrip" "$source/velrip"
cp "$root"/resources/velmorin32/PLUGIN/*.vlnp "$source/"
standins=$build/tools/SetupStandIns
cp "$standins/Cpuinf32.dll" "$standins/MFCANS32.dll" "$standins/oc30.dll" "$standins/vcf132.ocx" \
  "$standins/40Comupd.exe" "$source/"
cp "$root"/installer/distribution/*.txt "$source/"

ship "$build/installer/loader/HarvicorLoadProgram" "$library/HarvicorLoadProgram.exe"
: >"$library/H32V35.TXT"
"$velmachine" set 'HKLM\SOFTWARE\Harvicor\Library' SearchPath 'C:\Fendrel32\Library'

printf 'C:\\Fendrel32\\Build\r\n' >"$build/programs/BUILD.INF"
DISPLAY= VELMORIN_MACHINE=$machine "$build/programs/Fendrel32" -b
# A program file of the machine is runnable, as on Windows.
chmod +x "$drive_c/Fendrel32/Build/setup.exe"
echo "$drive_c/Fendrel32/Build/setup.exe"
