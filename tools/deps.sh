#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when missing.
# The Windows cross build (the mingw-w64 compiler and wine) is optional:
# when its packages cannot be installed, tools/test.sh skips that build.
set -euo pipefail
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing() { local p; for p in "$@"; do have "$p" || echo "$p"; done; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=0
install() {
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$@"
}

mapfile -t need < <(missing cmake make g++ gfortran libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev libeigen3-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  install "${need[@]}"
fi

# The POSIX-threads variant of g++-mingw-w64-x86-64 is the one the
# toolchain file uses.
mapfile -t cross < <(missing g++-mingw-w64-x86-64-posix wine64 wine)
if [ ${#cross[@]} -gt 0 ]; then
  echo "installing for the Windows build: ${cross[*]}"
  install "${cross[@]}" || echo "Windows build packages not installed: that build is skipped"
fi
