#!/usr/bin/env bash
# Loading and unloading the library does no work of its own: none of its
# object files holds a static initialiser or finaliser (.init_array,
# .ctors, .CRT$X*, TLS callbacks and their kin), registers a destructor to
# run at exit or unload, or defines an entry point.  Whatever the loader
# runs comes from the compiler's runtime.  The objects may be ELF (the
# shared library) or COFF (the Windows DLL).
#
#   check_load_work.sh NM OBJDUMP OBJECT...
set -euo pipefail
nm=$1
objdump=$2
shift 2
[ $# -gt 0 ] || { echo "no object files given"; exit 2; }
fail=0
for obj in "$@"; do
  name=${obj##*/}
  sections=$("$objdump" -h "$obj" | awk '$1 ~ /^[0-9]+$/ {print $2}' |
    grep -E '^\.(init_array|fini_array|preinit_array|ctors|dtors|init|fini|tls|CRT\$)' || true)
  if [ -n "$sections" ]; then
    echo "$name: load-time sections: $(echo $sections)"
    fail=1
  fi
  atexit=$("$nm" -u "$obj" | awk '{print $NF}' |
    grep -E '^_*(cxa_atexit|atexit|onexit|dllonexit|cxa_thread_atexit(_impl)?)$' || true)
  if [ -n "$atexit" ]; then
    echo "$name: registers work for exit or unload: $(echo $atexit)"
    fail=1
  fi
  entry=$("$nm" --defined-only "$obj" | awk '{print $NF}' |
    grep -E '^_*(DllMain|DllEntryPoint|DllMainCRTStartup|_init|_fini)$' || true)
  if [ -n "$entry" ]; then
    echo "$name: defines an entry point: $(echo $entry)"
    fail=1
  fi
done
if [ "$fail" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
