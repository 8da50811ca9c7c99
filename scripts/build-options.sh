# Sourced by the build scripts: turns their options into the build folder and
# the CMake options of that build.
#   (none)       build/        RelWithDebInfo with GCC
#   --sanitize   build-asan/   Debug with AddressSanitizer and UBSan
#   --clang      build-clang/  RelWithDebInfo with Clang
# Warnings are errors when CI=true or with --werror.
velmorin_build_options() {
  local root=$1; shift
  local sanitize=0 clang=0 werror=OFF
  [[ "${CI:-}" == true ]] && werror=ON
  for arg in "$@"; do
    case "$arg" in
      --sanitize) sanitize=1 ;;
      --clang) clang=1 ;;
      --werror) werror=ON ;;
      *) echo "unknown option: $arg (use --sanitize, --clang, --werror)" >&2; return 2 ;;
    esac
  done
  local suffix=
  build_options=(-G Ninja -DVELMORIN_WERROR=$werror)
  if (( clang )); then
    suffix+=-clang
    build_options+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  if (( sanitize )); then
    suffix+=-asan
    build_options+=(-DCMAKE_BUILD_TYPE=Debug -DVELMORIN_SANITIZE=ON)
  else
    build_options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  fi
  if command -v ccache >/dev/null; then
    build_options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  build_dir="$root/build$suffix"
}
