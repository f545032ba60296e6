#!/usr/bin/env bash
# The shared library must define exactly the exports listed in the given
# file, and leave undefined only host routines and runtime symbols.
set -euo pipefail
lib=$1
list=$2
defined=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBRVW]$/ {print $3}' | sort -u)
expected=$(grep -v '^#' "$list" | sed '/^$/d' | sort -u)
if [ "$defined" != "$expected" ]; then
  echo "defined exports differ from $list:"
  diff <(echo "$expected") <(echo "$defined") || true
  exit 1
fi
bad=$(nm -D --undefined-only "$lib" | awk '{print $2}' |
  grep -v -E '^(QVM_|KRXIO_|qelfo|_Z|__|_ITM|_Jv)' |
  grep -v -E '@(GLIBC|GLIBCXX|CXXABI|GCC)_' || true)
if [ -n "$bad" ]; then
  echo "unexpected undefined symbols:"
  echo "$bad"
  exit 1
fi
echo "1 passed, 0 failed"
