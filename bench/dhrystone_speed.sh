#!/bin/sh
# dhrystone_speed.sh <dry> <dry_plain> [iterations] [rounds]
#
# Compares the sequential program on relaxed atomics (run/seq/dry) with the plain,
# non-atomic build of the same procedures: runs them alternately, rounds times each,
# and prints the best rate of each and their ratio; then the instructions per
# iteration of each under callgrind, from the difference between two iteration counts.
set -eu
. "$(dirname "$0")/timing.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 <dry> <dry_plain> [iterations] [rounds]" >&2
  exit 2
fi
atomic=$1
plain=$2
n=${3:-50000000}
rounds=${4:-5}

# Prints the wall time of "<program> 1 <n>" in nanoseconds; fails if the program does.
time_run() {
  start=$(date +%s%N)
  "$1" 1 "$2"
  end=$(date +%s%N)
  echo $((end - start))
}

best_atomic=
best_plain=
i=0
while [ "$i" -lt "$rounds" ]; do
  t=$(time_run "$atomic" "$n")
  if [ -z "$best_atomic" ] || [ "$t" -lt "$best_atomic" ]; then best_atomic=$t; fi
  t=$(time_run "$plain" "$n")
  if [ -z "$best_plain" ] || [ "$t" -lt "$best_plain" ]; then best_plain=$t; fi
  i=$((i + 1))
done

echo "iterations $n, best of $rounds alternating runs each"
awk -v n="$n" -v a="$best_atomic" -v p="$best_plain" 'BEGIN {
  ra = n / (a / 1e9); rp = n / (p / 1e9)
  printf "  atomic  %12.0f Dhrystones/s  (%.2f ns per iteration)\n", ra, a / n
  printf "  plain   %12.0f Dhrystones/s  (%.2f ns per iteration)\n", rp, p / n
  printf "  rate ratio atomic/plain %.3f\n", ra / rp
}'

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind not found: no instruction counts"
  exit 0
fi

small=100000
large=200000
per_iteration() {
  lo=$(instructions "$1" 1 "$small")
  hi=$(instructions "$1" 1 "$large")
  awk -v lo="$lo" -v hi="$hi" -v d=$((large - small)) 'BEGIN { printf "%.1f", (hi - lo) / d }'
}
ia=$(per_iteration "$atomic")
ip=$(per_iteration "$plain")
echo "instructions per iteration (callgrind, ${large} minus ${small} iterations)"
echo "  atomic  $ia"
echo "  plain   $ip"
awk -v a="$ia" -v p="$ip" 'BEGIN { printf "  instruction ratio atomic/plain %.3f\n", a / p }'
