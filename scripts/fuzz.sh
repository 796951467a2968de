#!/usr/bin/env bash
# Runs the fuzz targets (clang's libFuzzer) over the save reader and each
# content loader, all at once:
#   scripts/fuzz.sh [SECONDS]     each target for SECONDS (default 60)
#   FUZZ_RUNS=N scripts/fuzz.sh   each target for N inputs instead (CI)
# Seeds: fuzz/corpus/KIND and the shipped files of that kind. New inputs go
# to build-fuzz/corpus/KIND (kept between runs), findings to
# build-fuzz/findings/KIND; the script fails when any target finds one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
runs="${FUZZ_RUNS:-}"
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number" >&2; exit 2 ;; esac

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHG_FUZZ=ON \
  -DHG_BUILD_TESTS=OFF -DHG_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target hg_fuzz

declare -A seeds=([save]="" [tuning]=assets/tuning [template]=assets/templates [scene]=assets/scenes [model]=assets/models)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for kind in save tuning template scene model; do
  work="build-fuzz/corpus/$kind" findings="build-fuzz/findings/$kind"
  mkdir -p "$work" "$findings"
  limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  # A hang is a finding too: no input may take more than 20 s.
  build-fuzz/fuzz/hg_fuzz_$kind "${limit[@]}" -timeout=20 -rss_limit_mb=1536 -dict=fuzz/json.dict \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$kind" ${seeds[$kind]} \
    >"build-fuzz/$kind.log" 2>&1 &
  pids+=("$!")
done
failed=0
i=0
for kind in save tuning template scene model; do
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$kind.log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz: $kind: ${execs:-0} inputs, $status"
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "build-fuzz/$kind.log" | head -20 || true
    echo "fuzz: the whole log is build-fuzz/$kind.log"
  fi
  i=$((i + 1))
done
exit "$failed"
