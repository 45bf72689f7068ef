#!/usr/bin/env bash
# spawn_bench.sh <build dir> [rounds]
# The four spawn benchmarks, each once per round in an order shuffled afresh, so that they
# share the machine's state; bench_spawn_rounds prints each one's median real time per
# spawn+join and the ratios against their targets.
set -u
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build dir> [rounds]" >&2
  exit 2
fi
dir=$1/bench
for p in bench_spawn_rounds bench_spawn_tm1 bench_spawn_tm2 bench_spawn_std bench_spawn_omp; do
  if [ ! -x "$dir/$p" ]; then
    echo "$0: $dir/$p is missing; build the target bench_spawn first" >&2
    exit 1
  fi
done
"$dir/bench_spawn_rounds" "$dir" "${2:-5}"
