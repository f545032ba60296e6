#!/usr/bin/env bash
# Builds and runs every test: once as built, once under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the fuzz smoke runs when clang is
# present.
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

if [ -x fuzz/run.sh ] && command -v clang++ >/dev/null 2>&1; then
  fuzz/run.sh smoke
fi
