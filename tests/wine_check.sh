#!/usr/bin/env bash
# The Windows kinrx command under wine gives the native command's results:
# every configuration of examples/ and tests/fixtures/ is checked by both,
# each in its own copy of the directories, and the exit codes, the terminal
# messages, the history files, the .kin summaries and the .ksd data sets
# must be the same (terminal lines compared without the carriage returns of
# Windows text output; the files byte for byte).  The examples are also
# checked in the other unit sets.
#
#   wine_check.sh WINE kinrx.exe NATIVE_KINRX SOURCE_DIR WORK_DIR
#
# Exits 77 (skipped) when wine cannot start here; the reason is printed.
set -euo pipefail
wine=$1
exe=$2
native=$3
src=$4
work=$5

export WINEPREFIX=${KINRX_WINEPREFIX:-$work/prefix}
export WINEDEBUG=-all
# No installers for .NET or HTML support: console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$(command -v "$wine")")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

mkdir -p "$work"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # The registry is on disk once the server of the set-up has ended.
  if ! { "$wine" wineboot -i && "$wineserver" -w; } >"$work/wineboot.log" 2>&1 ||
    [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine cannot set up its prefix $WINEPREFIX here:"
    tail -5 "$work/wineboot.log"
    exit 77
  fi
fi
# One server for all the runs (a server per run costs seconds each); it is
# this prefix's own and is stopped on the way out.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT

rm -rf "$work/native" "$work/wine"
dirs=()
for d in "$src"/examples/* "$src"/tests/fixtures/*; do
  [ -d "$d" ] && dirs+=("${d#"$src"/}")
done

# run SIDE SET DIR NAME: one check in tree SIDE/SET, output in NAME.out.
run() {
  local side=$1 set=$2 dir=$3 name=$4 rc=0
  local at="$work/$side/$set/$dir"
  if [ "$side" = native ]; then
    (cd "$at" && "$native" check --units "$set" "$name" >"$name.out" 2>&1) || rc=$?
  else
    (cd "$at" && "$wine" "$exe" check --units "$set" "$name" >"$name.out" 2>&1) || rc=$?
    sed -i 's/\r$//' "$at/$name.out"
  fi
  echo "exit $rc" >>"$at/$name.out"
}

count=0
for set in SI ENGLISH REFERENCE; do
  for d in "${dirs[@]}"; do
    [ "$set" = SI ] || [ "${d%%/*}" = examples ] || continue
    for side in native wine; do
      mkdir -p "$work/$side/$set/$d"
      cp -R "$src/$d/." "$work/$side/$set/$d/"
    done
    for cfg in $(cd "$src/$d" && ls -- *.cfg 2>/dev/null | sort); do
      name=${cfg%.cfg}
      run native "$set" "$d" "$name"
      run wine "$set" "$d" "$name"
      count=$((count + 1))
    done
  done
done

fail=0
if ! diff -r "$work/native" "$work/wine" >"$work/diff.txt"; then
  echo "the Windows kinrx differs from the native one:"
  head -40 "$work/diff.txt"
  fail=1
fi
# Both sides failing alike is no success: every example passes and writes
# its summary.
for cfg in "$src"/examples/*/*.cfg; do
  d=${cfg#"$src"/}
  d=${d%/*}
  name=$(basename "$cfg" .cfg)
  if ! grep -qx 'exit 0' "$work/wine/SI/$d/$name.out" || [ ! -s "$work/wine/SI/$d/$name.kin" ]; then
    echo "$d/$name: no clean check with a summary under wine"
    fail=1
  fi
done
if [ "$fail" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "$count configurations alike under wine"
echo "1 passed, 0 failed"
