#!/usr/bin/env bash
# Builds kinrx and runs the bundled example configuration with `kinrx check`.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kinrx-cli
out=build/example
rm -rf "$out" && mkdir -p "$out"
cp examples/steam-reformer/* "$out"/
build/kinrx check "$out/reformer"
echo "summary: $out/reformer.kin"
