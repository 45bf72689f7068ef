#!/usr/bin/env bash
# startup.sh BUILD_DIR [ROUNDS]
# The benchmark programs' start-up, `dry 1 0` from fork to the end of wait, ROUNDS runs
# each interleaved (default 101), measured by tv2startup: the medians, each parallel
# program's difference from seq/dry and whether it is within 0.1 ms. Then the same timer
# on a run folder whose two parallel programs are replaced by the least that a parallel
# program must do, one kernel thread, and one that starts a second (bench/thread_floor.cpp),
# and last where the second floor program's time goes, step by step.
set -u
script=startup.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: startup.sh BUILD_DIR [ROUNDS]}"
rounds=${2:-101}
require "$run/tv2/tv2startup" "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry" \
  "$build/bench/bench_floor_one_thread" "$build/bench/bench_floor_two_threads"

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

# figure FILE NAME: the figure NAME from a start-up file.
figure() { awk -v k="$2" '$1 == k { print $2 }' "$1"; }

(cd "$run/tv2" && ./tv2startup "$rounds" "$scratch/programs.txt") || exit 1
for v in tm1 tm2; do
  awk -v a="$(figure "$scratch/programs.txt" "$v")" -v s="$(figure "$scratch/programs.txt" seq)" -v v="$v" \
    'BEGIN { printf "  target, %s within 0.1 ms of seq: %s\n", v, (a - s <= 0.1) ? "met" : "MISSED" }'
done
echo

# The floor: a run folder with seq/dry and the two floor programs in place of the parallel ones.
mkdir -p "$scratch/run/seq" "$scratch/run/vorna2tm1" "$scratch/run/vorna2tm2" "$scratch/run/tv2"
ln -s "$run/seq/dry" "$scratch/run/seq/dry"
ln -s "$build/bench/bench_floor_one_thread" "$scratch/run/vorna2tm1/dry"
ln -s "$build/bench/bench_floor_two_threads" "$scratch/run/vorna2tm2/dry"
(cd "$scratch/run/tv2" && "$run/tv2/tv2startup" "$rounds" "$scratch/floor.txt" >/dev/null) || exit 1
s=$(figure "$scratch/floor.txt" seq)
one=$(figure "$scratch/floor.txt" tm1)
two=$(figure "$scratch/floor.txt" tm2)
echo "the floor, the same timer, $rounds interleaved runs each:"
awk -v s="$s" -v a="$one" -v b="$two" 'BEGIN {
  printf "  seq                          %8.3f ms\n", s
  printf "  one kernel thread            %8.3f ms  (%+.3f ms against seq)\n", a, a - s
  printf "  a thread that starts another %8.3f ms  (%+.3f ms against seq)\n", b, b - s }'

# Where the floor's time goes: its own steps, medians of as many runs.
for ((k = 0; k < rounds; ++k)); do
  TV2_FLOOR_STEPS=1 "$build/bench/bench_floor_two_threads" 1 0 || exit 1
done >"$scratch/steps.txt"
step() { median $(cut -d' ' -f"$1" "$scratch/steps.txt"); }
echo
echo "where a thread that starts another spends its time, medians of $rounds runs, in us:"
printf '  main creates the first thread      %7.1f   which runs after %7.1f\n' "$(step 1)" "$(step 2)"
printf '  it creates the second thread       %7.1f   which runs after %7.1f\n' "$(step 3)" "$(step 4)"
printf '  the second ends, the first resumes %7.1f\n' "$(step 5)"
printf '  the first ends, main resumes       %7.1f\n' "$(step 6)"
printf '  from main'"'"'s start to its join       %7.1f   (exec and exit not counted)\n' "$(step 7)"
