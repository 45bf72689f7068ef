#!/bin/sh
# region_overhead.sh BUILD_DIR [ROUNDS]
# The cost of the region and the runtime: the parallel program at T = 1 against the
# sequential program on the same N, run alternately ROUNDS times (default 5), then the
# rates at T = 1, 2, 4, 8 for one fixed total next to the ideal T x the sequential rate.
# N is calibrated so that one sequential run takes about a second.
set -u
build=${1:?usage: region_overhead.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
run=$build/run
seq=$run/seq/dry
for p in "$seq" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry"; do
  [ -x "$p" ] || { echo "region_overhead.sh: $p is not built" >&2; exit 1; }
done

now_ns() { date +%s%N; }

# timed PROGRAM ARGS...: runs it and prints the elapsed nanoseconds; fails if it does.
timed() {
  t0=$(now_ns)
  "$@" || { echo "region_overhead.sh: '$*' failed with status $?" >&2; exit 1; }
  t1=$(now_ns)
  echo $((t1 - t0))
}

# measure N PROGRAM ARGS...: runs it and sets rate to N over its elapsed time.
measure() {
  count=$1
  shift
  ns=$(timed "$@") || exit 1
  rate=$(awk -v n="$count" -v ns="$ns" 'BEGIN { printf "%.0f", n / (ns / 1e9) }')
}

# Calibrate: grow N until a sequential run takes at least a tenth of a second, then scale.
n=1000000
while :; do
  ns=$(timed "$seq" 1 "$n") || exit 1
  [ "$ns" -ge 100000000 ] && break
  n=$((n * 4))
done
n=$(awk -v n="$n" -v ns="$ns" 'BEGIN { v = n * 1e9 / ns; if (v > 2147483647) v = 2147483647; printf "%d", v }')

echo "Region overhead: T = 1, N = $n, $rounds rounds (rates in Dhrystones per second)"
printf '%-6s %14s %14s %14s %10s %10s\n' round seq tm1 tm2 tm1/seq tm2/seq
ratios1=""
ratios2=""
r=1
while [ "$r" -le "$rounds" ]; do
  measure "$n" "$seq" 1 "$n"
  s=$rate
  measure "$n" "$run/vorna2tm1/dry" 1 "$n"
  a=$rate
  measure "$n" "$run/vorna2tm2/dry" 1 "$n"
  b=$rate
  q1=$(awk -v a="$a" -v s="$s" 'BEGIN { printf "%.3f", a / s }')
  q2=$(awk -v b="$b" -v s="$s" 'BEGIN { printf "%.3f", b / s }')
  printf '%-6s %14s %14s %14s %10s %10s\n' "$r" "$s" "$a" "$b" "$q1" "$q2"
  ratios1="$ratios1 $q1"
  ratios2="$ratios2 $q2"
  r=$((r + 1))
done
median() { echo "$@" | tr ' ' '\n' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median ratio parallel/sequential: tm1 $(median $ratios1), tm2 $(median $ratios2) (target >= 0.97)"
echo

# Scaling for a fixed total: every worker writes the same shared cache lines, so the
# rates fall short of the ideal once T > 1.
total=$((n / 8 * 8))
[ "$total" -gt 8000000 ] && total=8000000
measure "$total" "$seq" 1 "$total"
seq_rate=$rate
echo "Scaling: total N = $total; sequential rate $seq_rate"
printf '%-4s %14s %14s %14s\n' T tm1 tm2 ideal
for t in 1 2 4 8; do
  p=$((total / t))
  measure "$((t * p))" "$run/vorna2tm1/dry" "$t" "$p"
  a=$rate
  measure "$((t * p))" "$run/vorna2tm2/dry" "$t" "$p"
  b=$rate
  printf '%-4s %14s %14s %14s\n' "$t" "$a" "$b" "$((t * seq_rate))"
done
