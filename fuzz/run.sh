#!/usr/bin/env bash
# Fuzzing of the configuration and data-set readers and of the reactor
# families' evaluation side.
#
#   fuzz/run.sh smoke              build, a short bounded run of every target
#                                  over its seed corpus, every stored
#                                  regression input and the systematic
#                                  data-set variants; non-zero on any finding
#   fuzz/run.sh campaign [RUNS] [TARGET...]
#                                  long runs over all cores: RUNS inputs per
#                                  target (default 10000000) in jobs of
#                                  FUZZ_JOB_RUNS; new inputs go to
#                                  fuzz/work/corpus/<target>/, findings to
#                                  fuzz/work/findings/<target>/
#   fuzz/run.sh sweep                   systematic value variants of the
#                                       hand-written statement seeds
#   fuzz/run.sh count TARGET            runs and findings of the campaign so far
#   fuzz/run.sh replay TARGET FILE...   run the given inputs once
#   fuzz/run.sh cover TARGET [DIR]      coverage reached by a corpus
#
# Environment: FUZZ_WORKERS (campaign processes per target at a time,
# default the cores divided among the targets; FUZZ_WORKERS_<target> for
# one target), FUZZ_JOB_RUNS (default 200000; FUZZ_JOB_RUNS_<target> for
# one target), FUZZ_SMOKE_RUNS (default 2000), FUZZ_SMOKE_TIME (seconds per
# target, default 60; FUZZ_SMOKE_EVAL_RUNS and FUZZ_SMOKE_EVAL_TIME, default
# 600 and 8, for the evaluation targets).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$here/work"
bin="$work/bin"
# The configuration readers' targets, then the evaluation targets of the
# reactor families (fuzz_cstr.cpp, fuzz_tube.cpp, fuzz_trickle.cpp,
# fuzz_bfb.cpp on evalhost.h).
eval_targets=(cstr tube trickle bfb)
targets_all=(cfg mch ksd "${eval_targets[@]}")
is_eval() { local t; for t in "${eval_targets[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }
mode="${1:-smoke}"
shift || true

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export KINRX_TEST=1

common_flags() {  # common_flags TARGET
  local t="$1" f=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -max_len=16384 -print_final_stats=1)
  if is_eval "$t"; then
    # Binary inputs: no keyword dictionary; comparisons guide the lengths.
    f=("${f[@]/-max_len=16384/-max_len=4096}")
    # The host's array pool keeps freed blocks between runs, which would
    # make libFuzzer run most inputs a second time for a leak check; the
    # campaign leaves that check out (an allocation in a request is a
    # finding of its own, and the smoke run keeps the check).
    # The workers of a target share its corpus directory; reading it
    # again every second (libFuzzer's default) costs a twentieth of the
    # runs of a large corpus, every half minute is enough.
    [ "$mode" = campaign ] && f+=(-use_value_profile=1 -detect_leaks=0 -reload=30)
  else
    [ -f "$here/kinrx.dict" ] && f+=(-dict="$here/kinrx.dict")
  fi
  [ "$t" = ksd ] && f=("${f[@]/-max_len=16384/-max_len=65536}")
  printf '%s\n' "${f[@]}"
}

[ "$mode" = count ] || "$here/build.sh" </dev/null

case "$mode" in
smoke)
  runs="${FUZZ_SMOKE_RUNS:-2000}"
  secs="${FUZZ_SMOKE_TIME:-60}"
  status=0
  for t in "${targets_all[@]}"; do
    out="$work/smoke/$t"
    rm -rf "$out" && mkdir -p "$out" "$work/artifacts/$t"
    mapfile -t fl < <(common_flags "$t")
    seeds=()
    [ -d "$here/corpus/$t" ] && seeds+=("$here/corpus/$t")
    # The evaluation targets keep to a few seconds each.
    truns="$runs" tsecs="$secs"
    if is_eval "$t"; then truns="${FUZZ_SMOKE_EVAL_RUNS:-600}"; tsecs="${FUZZ_SMOKE_EVAL_TIME:-8}"; fi
    echo "== fuzz smoke: $t ($truns runs, at most ${tsecs}s)"
    if ! "$bin/$t" "${fl[@]}" -runs="$truns" -max_total_time="$tsecs" \
         -artifact_prefix="$work/artifacts/$t/" "$out" "${seeds[@]}" >"$work/smoke/$t.log" 2>&1; then
      echo "fuzz smoke: $t FAILED (log: $work/smoke/$t.log, input in $work/artifacts/$t/)"
      tail -n 40 "$work/smoke/$t.log"
      status=1
    else
      grep -E '^(Done|stat::number_of_executed_units)' "$work/smoke/$t.log" || true
    fi
    if [ -d "$here/regressions/$t" ] && [ -n "$(ls -A "$here/regressions/$t")" ]; then
      echo "== fuzz regressions: $t ($(ls "$here/regressions/$t" | wc -l) inputs)"
      if ! "$bin/$t" "${fl[@]}" "$here/regressions/$t"/* >"$work/smoke/$t.regress.log" 2>&1; then
        echo "fuzz regressions: $t FAILED (log: $work/smoke/$t.regress.log)"
        tail -n 40 "$work/smoke/$t.regress.log"
        status=1
      fi
    fi
  done
  # Systematic variants of the companion data set: every count and scalar
  # at the extremes, the file cut at and inside every record.
  if command -v python3 >/dev/null 2>&1; then
    rm -rf "$work/sweep" && mkdir -p "$work/sweep"
    python3 "$here/ksd_sweep.py" "$here/companions/FZK.ksdp" "$work/sweep" >/dev/null
    mapfile -t fl < <(common_flags ksd)
    echo "== fuzz data-set sweep ($(ls "$work/sweep" | wc -l) variants)"
    if ! "$bin/ksd" "${fl[@]}" "$work/sweep"/* >"$work/smoke/ksd.sweep.log" 2>&1; then
      echo "fuzz data-set sweep FAILED (log: $work/smoke/ksd.sweep.log)"
      grep -a -B2 -A20 -E 'ERROR:|runtime error|kinrx-fuzz|kinrx: index' "$work/smoke/ksd.sweep.log" | head -n 40
      status=1
    fi
  fi
  [ $status -eq 0 ] && echo "fuzz smoke: all targets passed"
  exit $status
  ;;
campaign)
  # Jobs of FUZZ_JOB_RUNS inputs each, FUZZ_WORKERS of them at a time per
  # target; the jobs of a target share one corpus directory, so each job
  # starts from what the earlier ones found.  A job that hits a finding
  # stops there; the count of runs below adds up what every job did.
  total="${1:-10000000}"
  shift || true
  targets=("$@")
  [ ${#targets[@]} -gt 0 ] || targets=("${targets_all[@]}")
  cores=$(nproc)
  workers_all="${FUZZ_WORKERS:-$(( cores / ${#targets[@]} > 0 ? cores / ${#targets[@]} : 1 ))}"
  pids=()
  for t in "${targets[@]}"; do
    # FUZZ_JOB_RUNS_<target> overrides the job size of one target.
    jvar="FUZZ_JOB_RUNS_$t"
    per="${!jvar:-${FUZZ_JOB_RUNS:-200000}}"
    jobs=$(( (total + per - 1) / per ))
    corp="$work/corpus/$t"
    find="$work/findings/$t"
    # One log directory per campaign; the count adds up all of them.
    logs="$work/logs/$t/$(date +%Y%m%d-%H%M%S)"
    mkdir -p "$corp" "$find" "$logs"
    mapfile -t fl < <(common_flags "$t")
    seeds=()
    [ -d "$here/corpus/$t" ] && seeds+=("$here/corpus/$t")
    # FUZZ_WORKERS_<target> overrides the share of one target.
    wvar="FUZZ_WORKERS_$t"
    workers="${!wvar:-$workers_all}"
    echo "== campaign $t: $jobs jobs of $per runs, $workers at a time"
    # The jobs run a copy of the target, so a build made meanwhile does
    # not change the campaign under way.
    cp "$bin/$t" "$logs/$t"
    # The evaluation targets' runs pass through the reference host's
    # property routines, which allocate on every call: the campaign keeps
    # two frames of each allocation's stack (a finding is replayed with
    # the full stacks).
    asan="$ASAN_OPTIONS"
    is_eval "$t" && asan="$asan:malloc_context_size=2"
    (cd "$logs" && ASAN_OPTIONS="$asan" "$logs/$t" "${fl[@]}" -runs="$per" -jobs="$jobs" -workers="$workers" \
        -artifact_prefix="$find/" "$corp" "${seeds[@]}" >"$logs/driver.log" 2>&1) &
    pids+=($!)
  done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  for t in "${targets[@]}"; do
    "$0" count "$t"
  done
  exit $status
  ;;
count)
  t="$1"
  # Per job log: its final count, or for a job still running (or
  # stopped) the last input number it reported.
  n=0
  for l in "$work/logs/$t"/fuzz-*.log "$work/logs/$t"/*/fuzz-*.log; do
    [ -f "$l" ] || continue
    k=$(grep -a '^stat::number_of_executed_units' "$l" | awk '{print $2}' | tail -n 1 || true)
    [ -n "$k" ] || k=$(grep -ao '^#[0-9]*' "$l" | tail -n 1 | tr -d '#' || true)
    n=$(( n + ${k:-0} ))
  done
  f=$(find "$work/findings/$t" -type f 2>/dev/null | wc -l)
  echo "campaign $t: $n runs, $f findings in $work/findings/$t"
  ;;
sweep)
  shopt -s nullglob
  # Systematic value variants of the hand-written statement seeds (some
  # minutes), and of the companion data set.
  status=0
  for t in cfg mch; do
    rm -rf "$work/sweep-$t" && mkdir -p "$work/sweep-$t" "$work/smoke"
    python3 "$here/stmt_sweep.py" "$work/sweep-$t" "$here"/corpus/$t/rich* "$here"/corpus/$t/companion* \
      "$here"/corpus/$t/example* "$here"/corpus/$t/fixture* "$here/corpus/cfg/packed_bed.cfg" 2>/dev/null || true
    mapfile -t fl < <(common_flags "$t")
    echo "== fuzz statement sweep: $t ($(ls "$work/sweep-$t" | wc -l) variants)"
    if ! "$bin/$t" "${fl[@]}" "$work/sweep-$t"/* >"$work/smoke/$t.sweep.log" 2>&1; then
      echo "fuzz statement sweep: $t FAILED (log: $work/smoke/$t.sweep.log)"
      grep -a -B2 -A20 -E 'ERROR:|runtime error|kinrx-fuzz|kinrx: index' "$work/smoke/$t.sweep.log" | head -n 40
      status=1
    fi
  done
  exit $status
  ;;
replay)
  t="$1"; shift
  mapfile -t fl < <(common_flags "$t")
  exec "$bin/$t" "${fl[@]}" "$@"
  ;;
cover)
  t="$1"; dir="${2:-$here/corpus/$t}"
  mapfile -t fl < <(common_flags "$t")
  "$bin/$t" "${fl[@]}" -runs=0 -print_coverage=1 "$dir" 2>&1 | grep -E 'COVERED_FUNC|UNCOVERED_FUNC' | sort | uniq
  ;;
*)
  echo "usage: fuzz/run.sh smoke | campaign [RUNS] [TARGET...] | replay TARGET FILE... | cover TARGET [DIR]" >&2
  exit 2
  ;;
esac
