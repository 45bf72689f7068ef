#!/usr/bin/env bash
# spawn_bench.sh <build dir> [rounds]
# Runs the four spawn benchmarks in turn, round after round, so that they share the
# machine's state; prints each one's median real time per spawn+join and the ratios.
set -u
script=spawn_bench.sh
source "$(dirname "$0")/timing.sh"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build dir> [rounds]" >&2
  exit 2
fi
dir=$1/bench
rounds=${2:-5}
programs=(bench_spawn_tm1 bench_spawn_tm2 bench_spawn_std bench_spawn_omp)
labels=(tm1 tm2_warm std_thread omp_region_2)
for p in "${programs[@]}"; do
  if [ ! -x "$dir/$p" ]; then
    echo "$0: $dir/$p is missing; build the target bench_spawn first" >&2
    exit 1
  fi
done

declare -A times  # times[program] = the real time of every round in us, space-separated
for ((round = 1; round <= rounds; ++round)); do
  for p in "${programs[@]}"; do
    # csv: name,iterations,real_time,cpu_time,time_unit,...; the real time is in us.
    t=$("$dir/$p" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null |
      awk -F, '$1 ~ /^"BM_/ { if ($5 != "us" || $9 == "true") exit 1; print $3 }') ||
      { echo "$script: $p reported an error or a time not in us" >&2; exit 1; }
    times[$p]+="${t:+ $t}"
  done
done

declare -A m
bad=0
for i in "${!programs[@]}"; do
  p=${programs[i]}
  if [ -z "${times[$p]}" ]; then
    echo "$p: no result"
    bad=1
    continue
  fi
  sorted=($(printf '%s\n' ${times[$p]} | sort -g))
  m[$p]=$(median ${times[$p]})
  awk -v l="${labels[i]}" -v m="${m[$p]}" -v n="${#sorted[@]}" -v lo="${sorted[0]}" -v hi="${sorted[-1]}" \
    'BEGIN { printf "%-14s %9.3f us  (median of %d rounds, min %.3f, max %.3f)\n", l, m, n, lo, hi }'
done
[ "$bad" -eq 0 ] || exit 1
awk -v a="${m[bench_spawn_tm1]}" -v b="${m[bench_spawn_std]}" 'BEGIN { printf "tm1/std_thread %9.3f   (target <= 1.2)\n", a / b }'
awk -v a="${m[bench_spawn_tm2]}" -v b="${m[bench_spawn_tm1]}" 'BEGIN { printf "tm2/tm1        %9.3f   (target < 0.333)\n", a / b }'
awk -v a="${m[bench_spawn_tm2]}" -v b="${m[bench_spawn_omp]}" 'BEGIN { printf "tm2/omp        %9.3f   (target <= 2)\n", a / b }'
