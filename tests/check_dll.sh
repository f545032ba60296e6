#!/usr/bin/env bash
# The Windows DLL exports exactly the routines of the export list (the list
# the shared library is checked against), imports the host routines from
# the reference host's DLL and nothing else but Windows' own DLLs: it needs
# no runtime DLL of the compiler beside it.
#
#   check_dll.sh OBJDUMP kinrx.dll exports.txt HOSTDLL
set -euo pipefail
objdump=$1
dll=$2
list=$3
hostdll=$4
fail=0

dump=$("$objdump" -p "$dll")

exported=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
                on && /^\t\[ *[0-9]+\] / {print $NF; next}
                on {on = 0}' <<<"$dump" | sort -u)
expected=$(grep -v '^#' "$list" | sed 's/[[:space:]]//g;/^$/d' | sort -u)
if [ "$exported" != "$expected" ]; then
  echo "exports of $(basename "$dll") differ from $list (< expected, > exported):"
  diff <(echo "$expected") <(echo "$exported") || true
  fail=1
fi

# Imports as "DLL<TAB>routine" lines.
imports=$(awk '/^\tDLL Name: / {dll = $3; next}
               dll != "" && /^\tvma: / {next}
               dll != "" && /^\t[0-9a-f]+\t/ {print dll "\t" $NF; next}
               /^$/ {dll = ""}' <<<"$dump")
if ! grep -q -i -F "$(printf '%s\t' "$hostdll")" <<<"$imports"; then
  echo "$(basename "$dll") imports nothing from $hostdll"
  fail=1
fi
# From the host's DLL only host routines.
bad=$(awk -F'\t' -v h="$hostdll" 'tolower($1) == tolower(h) && $2 !~ /^(QVM_|G_QVM_|QVS_|QVD(PLY|DSC|LGR)$|KRXIO_|qelfo)/ {print $2}' <<<"$imports")
if [ -n "$bad" ]; then
  echo "routines imported from $hostdll that are no host routines:"
  echo "$bad"
  fail=1
fi
# Every other DLL is Windows' own.
others=$(cut -f1 <<<"$imports" | sort -u | grep -v -i -x -F "$hostdll" |
  grep -v -i -E '^(kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$' || true)
if [ -n "$others" ]; then
  echo "$(basename "$dll") needs DLLs a host does not have:"
  echo "$others"
  fail=1
fi

if [ "$fail" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
