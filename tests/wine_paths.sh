#!/usr/bin/env bash
# The Windows kinrx command takes Windows paths: PATH\NAME with backslashes
# gives what PATH/NAME gives.  Each case runs once with each separator, in
# its own copy of the example, under wine: the exit codes must be 0 and the
# same, the terminal output the same but for the separators in the paths
# it shows, and every file the same byte for byte (the report, variable
# listing, summary and history written beside the configuration, the
# mechanism file the configuration names read from there).
#
#   wine_paths.sh WINE kinrx.exe SOURCE_DIR WORK_DIR
#
# Exits 77 (skipped) when wine cannot start here; the reason is printed.
set -euo pipefail
wine=$1
exe=$2
src=$3
work=$4

# shellcheck source=tests/wine_prefix.sh
. "$(dirname "$0")/wine_prefix.sh"

# COMMAND EXAMPLE NAME: the solve of the steam reformer reads its mechanism
# from reformer.mch; the fluidized bed's check writes its summary.
cases=("solve steam-reformer reformer" "check fluidized-bed dehydration")

fail=0
for c in "${cases[@]}"; do
  read -r cmd example name <<<"$c"
  rc=()
  for sep in back forward; do
    at="$work/$sep/$example"
    rm -rf "$at"
    mkdir -p "$at/examples"
    cp -R "$src/examples/$example" "$at/examples/"
    if [ "$sep" = back ]; then target="examples\\$example\\$name"; else target="examples/$example/$name"; fi
    r=0
    (cd "$at" && "$wine" "$exe" "$cmd" "$target" >"$work/$sep/$example.out" 2>&1) || r=$?
    rc+=("$r")
    # The terminal as text, the separators of the paths it shows as '/'.
    sed -i 's/\r$//; s|\\|/|g' "$work/$sep/$example.out"
  done
  if [ "${rc[0]}" != 0 ] || [ "${rc[1]}" != 0 ]; then
    echo "$cmd $example: exit ${rc[0]} with backslashes, ${rc[1]} with slashes"
    cat "$work/back/$example.out"
    fail=1
  fi
  if ! diff "$work/forward/$example.out" "$work/back/$example.out"; then
    echo "$cmd $example: the terminal differs with backslashes (above)"
    fail=1
  fi
  if ! diff -r "$work/forward/$example" "$work/back/$example"; then
    echo "$cmd $example: the files differ with backslashes (above)"
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "${#cases[@]} runs of kinrx.exe with backslash paths give what slashes give"
exit "$fail"
