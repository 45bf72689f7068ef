#!/usr/bin/env bash
# private_gap.sh BUILD_DIR [ROUNDS] [TOTAL]
# The private-state twin (run-private/, every thread on a copy of the benchmark's
# variables of its own) on tm1 and tm2 against its two peers on the same private state,
# plain std::thread (bench_std_dry_private) and one OpenMP parallel for
# (bench_omp_dry_private), and `apart`, T separate processes of the sequential program
# started together (the machine's own ceiling), at T = 2, 4, 8 and the machine's cores, on
# TOTAL iterations in all (default 100,000,000), ROUNDS rounds (default 7) shuffled afresh.
# bench_private_gap times them and prints the rates, medians, ratios against the targets,
# the paired ratios and where the time goes.
set -u
script=private_gap.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: private_gap.sh BUILD_DIR [ROUNDS] [TOTAL]}"
twin=$build/run-private
programs=("$twin/seq/dry" "$twin/vorna2tm1/dry" "$twin/vorna2tm2/dry" "$build/bench/bench_std_dry_private"
  "$build/bench/bench_omp_dry_private")
require "$build/bench/bench_private_gap" "${programs[@]}"
"$build/bench/bench_private_gap" "${2:-7}" "${3:-100000000}" "${programs[@]}"
