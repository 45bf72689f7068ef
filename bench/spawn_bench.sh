#!/bin/sh
# spawn_bench.sh <build dir> [rounds]
# Runs the four spawn benchmarks in turn, round after round, so that they share the
# machine's state; prints each one's median real time per spawn+join and the ratios.
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build dir> [rounds]" >&2
  exit 2
fi
dir=$1/bench
rounds=${2:-5}
programs="bench_spawn_tm1 bench_spawn_tm2 bench_spawn_std bench_spawn_omp"
for p in $programs; do
  if [ ! -x "$dir/$p" ]; then
    echo "$0: $dir/$p is missing; build the target bench_spawn first" >&2
    exit 1
  fi
done

times=$(mktemp)
trap 'rm -f "$times"' EXIT
round=1
while [ "$round" -le "$rounds" ]; do
  for p in $programs; do
    # csv: name,iterations,real_time,cpu_time,time_unit,...; the real time is in us.
    "$dir/$p" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null |
      awk -F, -v p="$p" '$1 ~ /^"BM_/ { if ($5 != "us" || $9 == "true") exit 1; print p, $3 }' >>"$times"
  done
  round=$((round + 1))
done

sort -k1,1 -k2,2g "$times" | awk -v rounds="$rounds" '
  { t[$1, ++n[$1]] = $2 }
  END {
    split("bench_spawn_tm1 bench_spawn_tm2 bench_spawn_std bench_spawn_omp", order, " ")
    split("tm1 tm2_warm std_thread omp_region_2", label, " ")
    for (i = 1; i <= 4; i++) {
      p = order[i]
      if (n[p] == 0) { printf "%s: no result\n", p; bad = 1; continue }
      m[p] = (n[p] % 2) ? t[p, (n[p] + 1) / 2] : (t[p, n[p] / 2] + t[p, n[p] / 2 + 1]) / 2
      printf "%-14s %9.3f us  (median of %d rounds, min %.3f, max %.3f)\n", label[i], m[p], n[p], t[p, 1], t[p, n[p]]
    }
    if (bad) exit 1
    printf "tm1/std_thread %9.3f   (target <= 1.2)\n", m["bench_spawn_tm1"] / m["bench_spawn_std"]
    printf "tm2/tm1        %9.3f   (target < 0.333)\n", m["bench_spawn_tm2"] / m["bench_spawn_tm1"]
    printf "tm2/omp        %9.3f   (target <= 2)\n", m["bench_spawn_tm2"] / m["bench_spawn_omp"]
  }'
