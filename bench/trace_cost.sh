#!/usr/bin/env bash
# trace_cost.sh BUILD_DIR [ROUNDS]
# What the trace costs: each benchmark program in three builds side by side, without any
# trace code (the bench-only *_notrace targets, TV2_NO_TRACE), with tracing off (no FILE,
# as the drivers run it) and tracing (FILE, in a scratch folder), in rounds shuffled afresh
# (ROUNDS, default 11; 3 x ROUNDS at T = 1, 9 x ROUNDS for the start-up), then, when valgrind
# is installed, the instructions the parallel programs run in both builds. bench_trace_cost
# times and computes them. The machine is shared, so a single round's ratio moves by more
# than the cost sought; read the medians.
set -u
script=trace_cost.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: trace_cost.sh BUILD_DIR [ROUNDS]}"
bench=$build/programs
require "$build/bench/bench_trace_cost" "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry" \
  "$bench/dry_seq_notrace" "$bench/dry_vorna2tm1_notrace" "$bench/dry_vorna2tm2_notrace"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
"$build/bench/bench_trace_cost" "${2:-11}" "$run" "$bench" "$scratch"
