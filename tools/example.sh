#!/usr/bin/env bash
# Builds kinrx, checks the steam-reformer example with `kinrx check` and
# solves the stirred-tank example with `kinrx solve`.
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
cp examples/stirred-tank/* "$out"/
if build/kinrx solve "$out/esterification"; then
  echo "report: $out/esterification.rpt"
else
  echo "the stirred tank was not solved: see $out/esterification.his" >&2
  exit 1
fi
