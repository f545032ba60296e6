#!/usr/bin/env bash
# Builds and runs every test: once as built, once under AddressSanitizer
# and UndefinedBehaviorSanitizer, the Windows cross build when its compiler
# is present, then the fuzz smoke runs when clang is present.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DKINRX_SANITIZE=ON -DKINRX_BENCH=OFF >/dev/null
cmake --build build-san -j"$jobs"
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")

# The Windows build, when the cross compiler is here: kinrx.dll's exports,
# imports and load-time work, and kinrx.exe under wine against build/kinrx.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKINRX_NATIVE_KINRX="$PWD/build/kinrx" >/dev/null
  cmake --build build-win -j"$jobs"
  (cd build-win && ctest --output-on-failure -j"$jobs")
else
  echo "Windows build skipped: no mingw-w64 cross compiler (x86_64-w64-mingw32-g++-posix)"
fi

if [ -x fuzz/run.sh ] && command -v clang++ >/dev/null 2>&1; then
  fuzz/run.sh smoke
fi
