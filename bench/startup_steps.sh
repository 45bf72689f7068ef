#!/usr/bin/env bash
# startup_steps.sh BUILD_DIR [ROUNDS]
# Where the start-up of `dry 1 0` goes, step by step, from the kernel's own record of each
# run (tracefs: the scheduler's and the system calls' trace events, in an instance of its
# own, removed after): the two-thread floor program, tm1 and tm2, and their private twins
# when built, ROUNDS rounds (default 101), each in an order shuffled afresh (round_order).
# Per program the median of each step, in microseconds:
#   exec      execve until it returns in the new program
#   to thread from there to the first thread's creation (the static program's own set-up)
#   threads   from the first creation to exit_group (the threads' work, waits and joins)
#   stop      exit_group until the process's last thread exits: every thread still alive
#             then has to be stopped, a kernel thread the runtime keeps parked as well
#   tear down the last exit until the parent is woken (the address space goes)
# Tracing slows every step a little and alike; compare programs, not the absolute values.
# Needs root and tracefs at /sys/kernel/tracing; without them it says so and ends with 0.
set -u
script=startup_steps.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: startup_steps.sh BUILD_DIR [ROUNDS]}"
rounds=${2:-101}
tracefs=/sys/kernel/tracing
if [ "$(id -u)" -ne 0 ] || [ ! -d "$tracefs/instances" ]; then
  echo "$script: skipped: needs root and tracefs at $tracefs (mount -t tracefs nodev $tracefs)"
  exit 0
fi

names=(floor)
sources=("$build/bench/bench_floor_two_threads")
for v in tm1 tm2; do
  names+=("$v")
  sources+=("$run/vorna2$v/dry")
done
if [ -d "$build/run-private" ]; then
  for v in tm1 tm2; do
    names+=("private $v")
    sources+=("$build/run-private/vorna2$v/dry")
  done
fi
require "${sources[@]}"

# Every copy is named dry, so that the trace's lines of the program's threads all begin
# with "dry-"; fresh copies, made together, since how a file was written moves its start-up.
scratch=$(mktemp -d) || exit 1
instance=$tracefs/instances/tv2_startup_steps_$$
cleanup() {
  [ -d "$instance" ] && { echo 0 >"$instance/tracing_on"; rmdir "$instance"; }
  rm -rf "$scratch"
}
trap cleanup EXIT
programs=()
for k in "${!sources[@]}"; do
  mkdir "$scratch/$k" && cp "${sources[k]}" "$scratch/$k/dry" || exit 1
  programs+=("$scratch/$k/dry")
done
mkdir "$instance" || { echo "$script: cannot make the trace instance $instance" >&2; exit 1; }
echo 0 >"$instance/tracing_on"
for e in sched/sched_process_exit sched/sched_waking syscalls/sys_enter_execve syscalls/sys_exit_execve \
  syscalls/sys_enter_clone3 syscalls/sys_enter_exit_group; do
  echo 1 >"$instance/events/$e/enable" || { echo "$script: cannot enable the trace event $e" >&2; exit 1; }
done

# One traced run of program k; appends "k exec to-thread threads stop tear-down" to steps.
steps=$scratch/steps.txt
: >"$steps"
traced_run() {
  echo >"$instance/trace"
  echo 1 >"$instance/tracing_on"
  "${programs[$1]}" 1 0 >/dev/null
  local status=$?
  echo 0 >"$instance/tracing_on"
  if [ "$status" -ne 0 ]; then
    echo "$script: '${programs[$1]} 1 0' failed with status $status" >&2
    exit 1
  fi
  awk -v k="$1" '
    $1 !~ /^dry-[0-9]+$/ { next }
    { for (i = 2; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+:$/) { t = substr($i, 1, length($i) - 1) * 1e6; break } }
    /sys_execve\(/ && !exec_in { exec_in = t }
    /sys_execve ->/ && !exec_out { exec_out = t }
    /sys_clone3\(/ && exec_out && !clone { clone = t }
    /sys_exit_group\(/ && !group { group = t }
    /sched_process_exit:.*group_dead=true/ && !last { last = t }
    /sched_waking:/ && last && !woken { woken = t }
    END {
      if (!(exec_in && exec_out && clone && group && last && woken)) exit 1
      printf "%d %.1f %.1f %.1f %.1f %.1f\n", k, exec_out - exec_in, clone - exec_out, group - clone,
             last - group, woken - last }' "$instance/trace" >>"$steps" ||
    { echo "$script: the trace of '${programs[$1]} 1 0' lacks one of its steps" >&2; exit 1; }
}

echo "dry 1 0, step by step from the kernel's trace: $rounds rounds, medians in us"
for ((r = 0; r < rounds; ++r)); do
  for k in $(round_order ${#programs[@]} "$r"); do
    traced_run "$k"
  done
done

# The median of every program's every step, once; both tables are read from them.
declare -A med
for k in "${!programs[@]}"; do
  for c in 2 3 4 5 6; do
    med[$k,$c]=$(median $(awk -v k="$k" -v c="$c" '$1 == k { print $c }' "$steps"))
  done
done
widths=([2]=8 [3]=10 [4]=9 [5]=8 [6]=10)

# row K FORMAT BASE: program K's steps less BASE's (none when BASE is empty), then their sum.
row() {
  local line c d sum=0
  line=$(printf '%-12s' "${names[$1]}")
  for c in 2 3 4 5 6; do
    d=$(awk -v a="${med[$1,$c]}" -v b="${3:+${med[$3,$c]}}" 'BEGIN { print a - b }')
    sum=$(awk -v a="$sum" -v b="$d" 'BEGIN { print a + b }')
    line+=$(printf " %$2*.0f" "${widths[c]}" "$d")
  done
  line+=$(printf " %${2}8.0f" "$sum")
  echo "$line"
}

printf '%-12s %8s %10s %9s %8s %10s %8s\n' "" exec 'to thread' threads stop 'tear down' all
for k in "${!programs[@]}"; do
  row "$k" "" ""
done
echo
echo "against the floor, us (the sum of the steps' medians)"
for k in "${!programs[@]}"; do
  [ "$k" -eq 0 ] || row "$k" + 0
done
