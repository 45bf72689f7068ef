#!/usr/bin/env bash
# region_overhead.sh BUILD_DIR [ROUNDS]
# The cost of the region and the runtime, start-up included: the parallel program at
# T = 1 against the sequential program on the same N, at N = 1,000,000 (about 30 ms) in
# 3 x ROUNDS rounds and at a large N (calibrated to about a second of sequential run) in
# ROUNDS rounds (default 11), with each round's ratios and their medians. A 30 ms run's
# rate moves by a third from run to run on a shared machine, hence the more rounds. Every
# round runs seq, tm1 and tm2 once, in an order shuffled afresh each round (round_order),
# so that no program always follows the same one. Then the rates at T = 1, 2, 4, 8 for one fixed
# total next to the ideal T x the sequential rate.
set -u
script=region_overhead.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: region_overhead.sh BUILD_DIR [ROUNDS]}"
rounds=${2:-11}
seq=$run/seq/dry
require "$seq" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry"

# Calibrate the large N: grow it until a sequential run takes a tenth of a second, then scale.
large=1000000
while :; do
  run_rate "$large" "$seq" 1 "$large"
  awk -v n="$large" -v r="$rate" 'BEGIN { exit !(n / r >= 0.1) }' && break
  large=$((large * 4))
done
large=$(awk -v r="$rate" 'BEGIN { v = r; if (v > 2147483647) v = 2147483647; printf "%d", v }')

# t1_rounds N ROUNDS: the T = 1 table for N; sets med1 and med2 to the median ratios.
t1_rounds() {
  local n=$1 rounds=$2 r p
  local q1=() q2=()
  local programs=("$seq" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry")
  local -a got
  echo "T = 1 against sequential, N = $n, $rounds rounds (Dhrystones per second)"
  printf '%-6s %12s %12s %12s %8s %8s\n' round seq tm1 tm2 tm1/seq tm2/seq
  for ((r = 1; r <= rounds; ++r)); do
    for p in $(round_order 3 "$r"); do
      run_rate "$n" "${programs[p]}" 1 "$n"
      got[p]=$rate
    done
    q1+=("$(ratio "${got[1]}" "${got[0]}")")
    q2+=("$(ratio "${got[2]}" "${got[0]}")")
    printf '%-6s %12s %12s %12s %8s %8s\n' "$r" "${got[0]}" "${got[1]}" "${got[2]}" "${q1[-1]}" "${q2[-1]}"
  done
  med1=$(ratio "$(median "${q1[@]}")" 1)
  med2=$(ratio "$(median "${q2[@]}")" 1)
}

verdict() { awk -v q="$1" 'BEGIN { print (q >= 0.97) ? "met" : "MISSED" }'; }
summary=()
for n in 1000000 "$large"; do
  t1_rounds "$n" "$([ "$n" = 1000000 ] && echo $((3 * rounds)) || echo "$rounds")"
  summary+=("$(printf 'N = %-10s median tm1/seq %s (%s), tm2/seq %s (%s); target >= 0.97' \
    "$n" "$med1" "$(verdict "$med1")" "$med2" "$(verdict "$med2")")")
  echo
done
printf '%s\n' "${summary[@]}"
echo

# Scaling for a fixed total: every worker writes the same shared cache lines, so the
# rates fall short of the ideal once T > 1.
total=$((large / 8 * 8))
[ "$total" -gt 8000000 ] && total=8000000
run_rate "$total" "$seq" 1 "$total"
seq_rate=$rate
echo "Scaling: total N = $total; sequential rate $seq_rate"
printf '%-4s %14s %14s %14s\n' T tm1 tm2 ideal
for t in 1 2 4 8; do
  p=$((total / t))
  run_rate "$((t * p))" "$run/vorna2tm1/dry" "$t" "$p"
  a=$rate
  run_rate "$((t * p))" "$run/vorna2tm2/dry" "$t" "$p"
  b=$rate
  printf '%-4s %14s %14s %14s\n' "$t" "$a" "$b" "$((t * seq_rate))"
done
