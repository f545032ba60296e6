#!/usr/bin/env bash
# Builds kinrx and runs every example of examples/ on a fresh copy under
# build/example/: each configuration is solved with `kinrx solve` (the
# report's path is printed), the user-kinetics one with its rate library
# loaded by --user-lib.  Exits 1 when any run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kinrx-cli kinrx_userkin
out=build/example
rm -rf "$out" && mkdir -p "$out"
failed=()
for dir in examples/*/; do
  example=$(basename "$dir")
  cp -R "$dir" "$out/$example"
  for cfg in "$out/$example"/*.cfg; do
    [ -e "$cfg" ] || continue
    target=${cfg%.cfg}
    lib=()
    if [ "$example" = user-kinetics ]; then lib=(--user-lib build/libuserkin.so); fi
    if build/kinrx solve ${lib[@]+"${lib[@]}"} "$target"; then
      echo "$example: report $target.rpt"
    else
      failed+=("$example (see $target.his)")
    fi
  done
done
if [ "${#failed[@]}" -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
