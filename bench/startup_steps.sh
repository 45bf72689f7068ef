#!/usr/bin/env bash
# startup_steps.sh BUILD_DIR [ROUNDS] [BASE_BUILD_DIR]
# Where the start-up of `dry 1 0` goes, step by step, from the kernel's own record of each
# run (tracefs: the scheduler's and the system calls' trace events, in an instance of its
# own, removed after): the two-thread floor program, tm1 and tm2, and their private twins
# when built, and BASE_BUILD_DIR's tm1 and tm2 (another build, an earlier commit) when
# given, ROUNDS rounds (default 101), each in an order shuffled afresh; the script sets
# up the trace instance and the copies, bench_kernel_steps runs, reads and computes.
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
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: startup_steps.sh BUILD_DIR [ROUNDS] [BASE_BUILD_DIR]}"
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
if [ $# -ge 3 ]; then
  base=$(cd "$3" && pwd) || exit 1
  for v in tm1 tm2; do
    names+=("base $v")
    sources+=("$base/run/vorna2$v/dry")
  done
fi
require "$build/bench/bench_kernel_steps" "${sources[@]}"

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
# Only this script's process and what it starts: other sessions' programs named dry would
# otherwise come into the trace with lines of their own.
{ echo 1 >"$instance/options/event-fork" && echo $$ >"$instance/set_event_pid"; } ||
  { echo "$script: cannot limit the trace instance to this script's processes" >&2; exit 1; }
for e in sched/sched_process_exit sched/sched_waking syscalls/sys_enter_execve syscalls/sys_exit_execve \
  syscalls/sys_enter_clone3 syscalls/sys_enter_exit_group; do
  echo 1 >"$instance/events/$e/enable" || { echo "$script: cannot enable the trace event $e" >&2; exit 1; }
done

args=()
for k in "${!programs[@]}"; do
  args+=("${names[k]}" "${programs[k]}")
done
"$build/bench/bench_kernel_steps" "$instance" "$rounds" "${args[@]}"
