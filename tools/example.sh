#!/usr/bin/env bash
# Builds kinrx and runs every example of examples/ on a fresh copy under
# build/example/: each configuration is solved with `kinrx solve` (the
# report's path is printed), and the user-kinetics one is checked with
# `kinrx check` and its rate library.  Exits 1 when any run fails.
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
    if [ "$example" = user-kinetics ]; then
      if build/kinrx check --user-lib build/libuserkin.so "$target"; then
        echo "$example: checked; summary $target.kin"
      else
        failed+=("$example")
      fi
    elif build/kinrx solve "$target"; then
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
