#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into fuzz/work/bin.  The library and the
# reference host are compiled once into objects shared by every target;
# only sources newer than their object are compiled again.  Every output
# is written under a name of its own process first, so builds that run at
# once (campaigns started together) do not take each other's files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
work="$here/work"
obj="$work/obj"
bin="$work/bin"
mkdir -p "$obj" "$bin"

cxx="${CXX_FUZZ:-}"
if [ -z "$cxx" ]; then
  for c in clang++ clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then cxx="$c"; break; fi
  done
fi
[ -n "$cxx" ] || { echo "fuzz/build.sh: clang++ not found" >&2; exit 2; }

# Eigen's headers for the reference host's solver.
eigen="$(pkg-config --cflags-only-I eigen3 2>/dev/null | sed 's/-I/-isystem /g')"
[ -n "$eigen" ] || eigen="-isystem /usr/include/eigen3"
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
flags=(-std=c++20 -O1 -g $san
       -DKINRX_BOUNDS_CHECK=1 "-DKINRX_REFHOST_DATA=\"$repo/refhost/data\"" "-DKINRX_FUZZ_DIR=\"$here\""
       -I"$repo/src" -I"$repo" -I"$repo/include" -I"$here" $eigen
       -Wall -Wextra -Wno-unused-parameter)
# The library and the host's readers of statement text are instrumented
# for coverage (without libFuzzer's main); the rest of the reference host
# (units, components, properties, the unit table, the argument storage)
# carries the sanitizers only, so the fuzzer's feedback and time go to the
# code that reads the input.
covflags=("${flags[@]}" -fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist="$here/coverage.ignore")
plainflags=("${flags[@]}")
covered='^(src/.*|refhost/(stmtread|tokenize|io|text|hostcfg)\.cpp)$'

# The sources the repository holds (in a checkout: its tracked files, so a
# file still being written beside them is not picked up).
list_sources() {
  if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ -z "${FUZZ_ALL_FILES:-}" ]; then
    git -C "$repo" ls-files 'src/*.cpp' 'refhost/*.cpp'
  else
    find src -name '*.cpp'
    find refhost -maxdepth 1 -name '*.cpp'
  fi | grep -v '^refhost/main\.cpp$' | grep -v '^refhost/.*/' | sort
}
mapfile -t sources < <(cd "$repo" && list_sources)

# At most six compilers at a time (the machine is shared).
cores=$(nproc)
jobs="${FUZZ_BUILD_JOBS:-$(( cores < 6 ? cores : 6 ))}"
objects=()
pending=()
for s in "${sources[@]}"; do
  o="$obj/${s//\//_}.o"
  objects+=("$o")
  # Rebuild when the source or any header of the tree is newer.
  if [ ! -f "$o" ] || [ "$repo/$s" -nt "$o" ] || \
     [ -n "$(find "$repo/src" "$repo/refhost" -name '*.h' -newer "$o" -print -quit)" ] || \
     [ "$here/coverage.ignore" -nt "$o" ] || [ "$0" -nt "$o" ]; then
    pending+=("$s")
  fi
done

compile_list() {  # compile_list FLAGS... -- SOURCES...
  local fl=() src=()
  while [ "$1" != "--" ]; do fl+=("$1"); shift; done
  shift
  src=("$@")
  [ ${#src[@]} -gt 0 ] || return 0
  printf '%s\n' "${src[@]}" | xargs -P "$jobs" -I{} sh -c '
    s="$1"; shift; o="'"$obj"'/$(echo "$s" | tr / _).o"
    "$@" -c "'"$repo"'/$s" -o "$o.tmp.$$" && mv "$o.tmp.$$" "$o"' _ {} "$cxx" "${fl[@]}"
}
cov_src=() plain_src=()
for s in "${pending[@]}"; do
  if [[ "$s" =~ $covered ]]; then cov_src+=("$s"); else plain_src+=("$s"); fi
done
compile_list "${covflags[@]}" -- "${cov_src[@]}"
compile_list "${plainflags[@]}" -- "${plain_src[@]}"

# The evaluation targets observe the host services the library calls: they
# link with --wrap for every routine the "fuzz-wrap-list" lines of
# evalwrap.h name.
evalwraps=()
for w in $(sed -n 's|^// fuzz-wrap-list:||p' "$here/evalwrap.h"); do evalwraps+=("-Wl,--wrap=$w"); done
for t in "$here"/fuzz_*.cpp; do
  name="$(basename "$t" .cpp)"
  name="${name#fuzz_}"
  wraps=()
  grep -qE '^#include "(evalwrap|evalaxial)\.h"' "$t" && wraps=("${evalwraps[@]}")
  # Sources of the repository a target names on a "fuzz-extra:" line (a
  # user-kinetics library of the examples), compiled for it alone.
  extra=()
  for x in $(sed -n 's|^// fuzz-extra:||p' "$t"); do
    xo="$obj/extra_${x//\//_}.o"
    if [ ! -f "$xo" ] || [ "$repo/$x" -nt "$xo" ]; then
      "${cxx%++}" -x c -std=c11 -O1 -g $san -I"$repo/include" -c "$repo/$x" -o "$xo.tmp.$$"
      mv "$xo.tmp.$$" "$xo"
    fi
    extra+=("$xo")
  done
  "$cxx" "${flags[@]}" -fsanitize=fuzzer -fsanitize-coverage-ignorelist="$here/coverage.ignore" \
    -Wl,--wrap=QVM_VRNINIT "${wraps[@]}" "$t" "${extra[@]}" "${objects[@]}" -o "$bin/$name.tmp.$$"
  mv "$bin/$name.tmp.$$" "$bin/$name"
done
# The seed maker for the data-set target: a plain program on the same objects.
"$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -Wl,--wrap=QVM_VRNINIT "$here/ksdgen.cpp" "${objects[@]}" -o "$bin/ksdgen.tmp.$$"
mv "$bin/ksdgen.tmp.$$" "$bin/ksdgen"
echo "fuzz targets in $bin: $(cd "$bin" && ls | tr '\n' ' ')"
