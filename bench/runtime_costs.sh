#!/usr/bin/env bash
# runtime_costs.sh BUILD_DIR [STARTUP_ROUNDS] [THREAD_ROUNDS] [BASE_BUILD_DIR]
# What the two runtimes cost a parallel program, measured side by side by bench_interleave
# (each round runs every program once, in an order shuffled afresh each round):
# - the start-up, `dry 1 0`, against the two-thread floor program (bench_floor_two_threads,
#   a thread that starts another and joins it): the median of each round's difference
#   from the floor, with its quartiles, over STARTUP_ROUNDS rounds (default 1001), and
#   its share of the floor's median: on this host the differences grow and shrink with
#   the floor itself, the machine's speed of the hour, and the share stays put;
# - the cost per runtime thread, `dry 100000 0` (100000 chunks that run no iteration)
#   divided by 100000, median with the range over THREAD_ROUNDS rounds (default 7).
# The private run folder's programs are measured beside the shared ones when it is built.
# BASE_BUILD_DIR, another build (an earlier commit), adds its programs to the same rounds.
# Every program is timed from a copy made just before, all in one go: how a program file
# was written moves its start-up by as much as the runtimes differ (here the linker's own
# output started 0.1 ms later than a fresh copy of the same bytes, and a copy kept for an
# hour had drifted by as much), so only files written alike compare.
set -u
script=runtime_costs.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: runtime_costs.sh BUILD_DIR [STARTUP_ROUNDS] [THREAD_ROUNDS] [BASE_BUILD_DIR]}"
startup_rounds=${2:-1001}
thread_rounds=${3:-7}
floor=$build/bench/bench_floor_two_threads
timer=$build/bench/bench_interleave
require "$timer" "$floor"

# The programs measured, and their names in the tables.
names=()
programs=()
add_folder() {  # add_folder RUN_FOLDER PREFIX
  local v
  for v in tm1 tm2; do
    [ -x "$1/vorna2$v/dry" ] || continue
    names+=("$2$v")
    programs+=("$1/vorna2$v/dry")
  done
}
add_folder "$run" ""
[ -d "$build/run-private" ] && add_folder "$build/run-private" "private "
if [ $# -ge 4 ]; then
  base=$(cd "$4" && pwd) || exit 1
  add_folder "$base/run" "base "
  [ -d "$base/run-private" ] && add_folder "$base/run-private" "base private "
fi
[ ${#programs[@]} -gt 0 ] || { echo "$script: no parallel program in $run" >&2; exit 1; }

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
cp "$floor" "$scratch/floor" || exit 1
floor=$scratch/floor
for k in "${!programs[@]}"; do
  cp "${programs[k]}" "$scratch/program$k" || exit 1
  programs[k]=$scratch/program$k
done

# column FILE K: the K-th field (from 1) of every line.
column() { cut -d' ' -f"$2" "$1"; }

echo "start-up, dry 1 0, against the two-thread floor: $startup_rounds interleaved rounds, in ms"
"$timer" "$startup_rounds" "1 0" "$floor" "${programs[@]}" >"$scratch/startup.txt" || exit 1
read -r fm _ <<<"$(spread $(column "$scratch/startup.txt" 1))"
printf '  %-22s %8.3f\n' "floor" "$fm"
printf '  %-22s %8s   %-10s %-8s %s\n' "" "median" "- floor" "share" "(quartiles of the rounds' differences)"
for k in "${!programs[@]}"; do
  awk -v c=$((k + 2)) '{ print $c - $1 }' "$scratch/startup.txt" >"$scratch/diff.txt"
  read -r dm dlo dhi _ <<<"$(spread $(cat "$scratch/diff.txt"))"
  read -r pm _ <<<"$(spread $(column "$scratch/startup.txt" $((k + 2))))"
  share=$(awk -v d="$dm" -v f="$fm" 'BEGIN { printf "%+.1f%%", 100 * d / f }')
  printf '  %-22s %8.3f   %+8.3f   %-8s (%+.3f to %+.3f)\n' "${names[k]}" "$pm" "$dm" "$share" "$dlo" "$dhi"
  [[ ${names[k]} == *tm2 && ${names[k]} != base* ]] &&
    verdicts+=("$(awk -v d="$dm" -v f="$fm" -v n="${names[k]}" 'BEGIN {
      printf "target, %s start-up within 0.03 ms of the floor: %s (%+.3f ms, %+.1f%% of a %.3f ms floor)",
        n, (d <= 0.03) ? "met" : "MISSED", d, 100 * d / f, f }')")
done
echo

echo "cost per runtime thread, dry 100000 0 / 100000: $thread_rounds interleaved rounds, in us"
"$timer" "$thread_rounds" "100000 0" "${programs[@]}" >"$scratch/threads.txt" || exit 1
for k in "${!programs[@]}"; do
  read -r m _ _ lo hi <<<"$(spread $(awk -v c=$((k + 1)) '{ print $c * 1000 / 100000 }' "$scratch/threads.txt"))"
  printf '  %-22s %8.3f   (%.3f to %.3f)\n' "${names[k]}" "$m" "$lo" "$hi"
  per_thread[k]=$m
  [[ ${names[k]} == *tm2 && ${names[k]} != base* ]] &&
    verdicts+=("$(awk -v m="$m" -v n="${names[k]}" \
      'BEGIN { printf "target, %s at most 1.0 us per runtime thread: %s", n, (m <= 1.0) ? "met" : "MISSED" }')")
done
for k in "${!programs[@]}"; do
  [[ ${names[k]} == *tm2 ]] || continue
  for j in "${!programs[@]}"; do
    [ "${names[j]}" = "${names[k]%tm2}tm1" ] &&
      printf '  %-22s %8s\n' "${names[k]}/${names[j]##* }" "$(ratio "${per_thread[k]}" "${per_thread[j]}")"
  done
done
echo
printf '%s\n' "${verdicts[@]}"
