#!/usr/bin/env bash
# The shared library must define exactly the exports listed in the given
# file, and leave undefined only host routines and runtime symbols.
set -euo pipefail
lib=$1
list=$2
defined=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRVWiu]$/ {print $3}' | sed 's/@.*//' | sort -u)
expected=$(grep -v '^#' "$list" | sed '/^$/d' | sort -u)
if [ "$defined" != "$expected" ]; then
  echo "defined exports differ from $list:"
  diff <(echo "$expected") <(echo "$defined") || true
  exit 1
fi
# Runtime symbols: whatever the C and C++ runtime libraries the library was
# linked against define.
runtime=$(for r in $(ldd "$lib" | awk '/=>/ {print $3}'); do nm -D --defined-only "$r" 2>/dev/null | awk '{print $3}'; done |
  sed 's/@.*//' | sort -u)
bad=$(comm -23 <(nm -D --undefined-only "$lib" | awk '{print $2}' | sed 's/@.*//' | sort -u) <(echo "$runtime") |
  grep -v -E '^(QVM_|G_QVM_|QVS_|QVD(PLY|DSC|LGR)$|KRXIO_|qelfo|__gmon_start__|_ITM_|_Jv_)' || true)
if [ -n "$bad" ]; then
  echo "unexpected undefined symbols:"
  echo "$bad"
  exit 1
fi
echo "1 passed, 0 failed"
