#!/usr/bin/env bash
# startup.sh BUILD_DIR [ROUNDS] [BASE_BUILD_DIR]
# The benchmark programs' start-up as the driver's rates include it: `dry 1 0` started by
# fork and exec and waited for, from fresh copies made together, in rounds shuffled
# afresh. First `tv2startup ROUNDS` (default 101) in run/tv2, the figures the report
# reads; then, side by side in one run of bench_interleave, seq/dry, tm1 and tm2 against
# the least a parallel program must do: one kernel thread (bench_floor_one_thread), a
# thread that starts a second one and joins it (bench_floor_two_threads) and the same in
# plain C (bench_floor_c), with the targets for tm1 and tm2: within 5% of the two-thread
# floor, within 10% of the C one, and within 0.1 ms of seq/dry; BASE_BUILD_DIR, another
# build (an earlier commit), adds its tm1 and tm2 to the same rounds. Last, from ROUNDS
# more runs of the two-thread floor with TV2_FLOOR_STEPS=1, the median time of each of
# its steps.
set -u
script=startup.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: startup.sh BUILD_DIR [ROUNDS] [BASE_BUILD_DIR]}"
rounds=${2:-101}
floor=$build/bench/bench_floor_two_threads
require "$run/tv2/tv2startup" "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry" \
  "$build/bench/bench_floor_one_thread" "$floor" "$build/bench/bench_floor_c" "$build/bench/bench_floor_steps"
before=()
if [ $# -ge 3 ]; then
  base=$(cd "$3" && pwd) || exit 1
  require "$base/run/vorna2tm1/dry" "$base/run/vorna2tm2/dry"
  before=(-- "base tm1" "$base/run/vorna2tm1/dry" 1 0 -- "base tm2" "$base/run/vorna2tm2/dry" 1 0)
fi

(cd "$run/tv2" && ./tv2startup "$rounds") || exit 1
echo
"$build/bench/bench_interleave" --copies --title "start-up, dry 1 0, against the two-thread floor" --against floor \
  --within 5 tm1 --within 5 tm2 --within-of 10 tm1 "floor in C" --within-of 10 tm2 "floor in C" \
  --within-ms 0.1 tm1 seq --within-ms 0.1 tm2 seq \
  "$rounds" floor "$floor" 1 0 -- "floor in C" "$build/bench/bench_floor_c" 1 0 \
  -- "one kernel thread" "$build/bench/bench_floor_one_thread" 1 0 \
  -- seq "$run/seq/dry" 1 0 -- tm1 "$run/vorna2tm1/dry" 1 0 -- tm2 "$run/vorna2tm2/dry" 1 0 "${before[@]}" || exit 1
echo
"$build/bench/bench_floor_steps" "$rounds" "$floor" || exit 1
