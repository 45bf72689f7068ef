#!/usr/bin/env bash
# runtime_costs.sh BUILD_DIR [STARTUP_ROUNDS] [THREAD_ROUNDS] [BASE_BUILD_DIR]
# What the two runtimes cost a parallel program, timed side by side by bench_interleave:
# fresh copies of the program files made together, rounds shuffled afresh, each program
# started by fork and exec and waited for, as the driver starts it.
# - the start-up, `dry 1 0`, against the two-thread floor program (bench_floor_two_threads,
#   a thread that starts another and joins it): the median of each round's difference
#   from the floor, with its quartiles, and its share of the floor's median (the share
#   stays put while the differences follow the host's speed of the hour); targets: tm1 and
#   tm2 within 5% of the floor, and tm2 within 0.03 ms of it. STARTUP_ROUNDS rounds
#   (default 1001).
# - the cost per runtime thread, `dry 100000 0` (100000 chunks that run no iteration)
#   over 100000, median with the range, THREAD_ROUNDS rounds (default 7); target: tm2 at
#   most 1.0 us.
# The private run folder's programs are measured beside the shared ones when it is built;
# BASE_BUILD_DIR, another build (an earlier commit), adds its programs to the same rounds.
set -u
script=runtime_costs.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: runtime_costs.sh BUILD_DIR [STARTUP_ROUNDS] [THREAD_ROUNDS] [BASE_BUILD_DIR]}"
startup_rounds=${2:-1001}
thread_rounds=${3:-7}
timer=$build/bench/bench_interleave
require "$timer" "$build/bench/bench_floor_two_threads"

# programs ARGS: the bench_interleave operands of every parallel program, on ARGS.
folders=("$run" "")
[ -d "$build/run-private" ] && folders+=("$build/run-private" "private ")
if [ $# -ge 4 ]; then
  base=$(cd "$4" && pwd) || exit 1
  folders+=("$base/run" "base ")
  [ -d "$base/run-private" ] && folders+=("$base/run-private" "base private ")
fi
programs() {
  local k v
  for ((k = 0; k < ${#folders[@]}; k += 2)); do
    for v in tm1 tm2; do
      [ -x "${folders[k]}/vorna2$v/dry" ] && printf '%s\n' -- "${folders[k + 1]}$v" "${folders[k]}/vorna2$v/dry" "$@"
    done
  done
}
mapfile -t startup < <(programs 1 0)
mapfile -t threads < <(programs 100000 0)
[ ${#startup[@]} -gt 0 ] || { echo "$script: no parallel program in $run" >&2; exit 1; }
ratios=(--ratio tm2 tm1)
[ -d "$build/run-private" ] && ratios+=(--ratio "private tm2" "private tm1")

"$timer" --copies --title "start-up, dry 1 0, against the two-thread floor" --against floor \
  --within 5 tm1 --within 5 tm2 --within-ms 0.03 tm2 floor \
  "$startup_rounds" floor "$build/bench/bench_floor_two_threads" 1 0 "${startup[@]}" || exit 1
echo
"$timer" --copies --title "cost per runtime thread, dry 100000 0" --per 100000 "${ratios[@]}" --at-most 1.0 tm2 \
  "$thread_rounds" "${threads[@]:1}" || exit 1
