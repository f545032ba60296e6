#!/usr/bin/env bash
# The Windows kinrx command under wine gives the native command's results:
# every configuration of examples/ and tests/fixtures/ is checked by both,
# and every example is solved by both, each run in its own copy of the
# directories.  The checks' exit codes, terminal messages, history files,
# .kin summaries and .ksd data sets must be the same byte for byte
# (terminal lines compared without the carriage returns of Windows text
# output); so must every file of the solved blocks but four, which must be
# alike as tests/alike.awk says: the reports (.rpt), the variable listings
# (.var), the histories and the terminal messages, whose numbers carry the
# last bits of the solution (the two builds' mathematical libraries round
# differently).  The examples are also checked and solved in the other
# unit sets.  Every example must converge in SI units under wine, the
# user-kinetics one with its rate library loaded by --user-lib (the Windows
# build's DLL under wine, the native build's shared library beside
# NATIVE_KINRX natively).
#
#   wine_check.sh WINE kinrx.exe NATIVE_KINRX SOURCE_DIR WORK_DIR USERKIN_DLL
#
# Exits 77 (skipped) when wine cannot start here; the reason is printed.
set -euo pipefail
wine=$1
exe=$2
native=$3
src=$4
work=$5
userkin_win=$6
userkin_native="$(dirname "$native")/libuserkin.so"
[ -f "$userkin_native" ] || { echo "no native user-kinetics library beside $native"; exit 1; }

# shellcheck source=tests/wine_prefix.sh
. "$(dirname "$0")/wine_prefix.sh"

rm -rf "$work/native" "$work/wine"
dirs=()
for d in "$src"/examples/* "$src"/tests/fixtures/*; do
  [ -d "$d" ] && dirs+=("${d#"$src"/}")
done

# run CMD SIDE SET DIR NAME: one run of the command in tree SIDE/CMD/SET,
# its terminal output in NAME.out.
# The user-kinetics example loads its library.
run() {
  local cmd=$1 side=$2 set=$3 dir=$4 name=$5 rc=0
  local at="$work/$side/$cmd/$set/$dir" lib=()
  if [ "$dir" = examples/user-kinetics ]; then
    lib=(--user-lib "$([ "$side" = native ] && echo "$userkin_native" || echo "$userkin_win")")
  fi
  if [ "$side" = native ]; then
    (cd "$at" && "$native" "$cmd" --units "$set" ${lib[@]+"${lib[@]}"} "$name" >"$name.out" 2>&1) || rc=$?
  else
    (cd "$at" && "$wine" "$exe" "$cmd" --units "$set" ${lib[@]+"${lib[@]}"} "$name" >"$name.out" 2>&1) || rc=$?
    sed -i 's/\r$//' "$at/$name.out"
  fi
  echo "exit $rc" >>"$at/$name.out"
}

count=0
solved=0
for cmd in check solve; do
  for set in SI ENGLISH REFERENCE; do
    for d in "${dirs[@]}"; do
      [ "$set" = SI ] || [ "${d%%/*}" = examples ] || continue
      [ "$cmd" = check ] || [ "${d%%/*}" = examples ] || continue
      for side in native wine; do
        mkdir -p "$work/$side/$cmd/$set/$d"
        cp -R "$src/$d/." "$work/$side/$cmd/$set/$d/"
      done
      for cfg in $(cd "$src/$d" && ls -- *.cfg 2>/dev/null | sort); do
        name=${cfg%.cfg}
        run "$cmd" native "$set" "$d" "$name"
        run "$cmd" wine "$set" "$d" "$name"
        if [ "$cmd" = check ]; then
          count=$((count + 1))
        elif grep -qx 'exit 0' "$work/native/$cmd/$set/$d/$name.out"; then
          solved=$((solved + 1))
        fi
      done
    done
  done
done

fail=0
here=$(cd "$(dirname "$0")" && pwd)
approx=(-x '*.rpt' -x '*.var' -x '*.his' -x '*.out')
if ! { diff -r "$work/native/check" "$work/wine/check" &&
  diff -r "${approx[@]}" "$work/native/solve" "$work/wine/solve" &&
  diff <(cd "$work/native/solve" && find . -type f | sort) <(cd "$work/wine/solve" && find . -type f | sort); } \
  >"$work/diff.txt"; then
  echo "the Windows kinrx differs from the native one:"
  head -40 "$work/diff.txt"
  fail=1
fi
while IFS= read -r f; do
  kind=text
  [ "${f##*.}" = var ] && kind=var
  [ -f "$work/wine/solve/$f" ] || continue
  if ! awk -v kind="$kind" -f "$here/alike.awk" "$work/native/solve/$f" "$work/wine/solve/$f"; then
    echo "the Windows kinrx's $f differs from the native one's"
    fail=1
  fi
done < <(cd "$work/native/solve" && find . -type f \( -name '*.rpt' -o -name '*.var' -o -name '*.his' -o -name '*.out' \) | sort)
# Both sides failing alike is no success: every example passes and writes
# its summary.
for cfg in "$src"/examples/*/*.cfg; do
  d=${cfg#"$src"/}
  d=${d%/*}
  name=$(basename "$cfg" .cfg)
  if ! grep -qx 'exit 0' "$work/wine/check/SI/$d/$name.out" || [ ! -s "$work/wine/check/SI/$d/$name.kin" ]; then
    echo "$d/$name: no clean check with a summary under wine"
    fail=1
  fi
done
# Every example solved under wine: converged, with its report and listing.
for cfg in "$src"/examples/*/*.cfg; do
  d=${cfg#"$src"/}
  d=${d%/*}
  at="$work/wine/solve/SI/$d/$(basename "$cfg" .cfg)"
  if ! grep -qx 'exit 0' "$at.out" || [ ! -s "$at.rpt" ] || [ ! -s "$at.var" ]; then
    echo "$d/$(basename "$cfg" .cfg): not solved under wine"
    fail=1
  fi
done
if [ "$fail" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "$count configurations alike under wine; $solved solved blocks alike"
echo "1 passed, 0 failed"
