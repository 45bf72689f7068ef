#!/usr/bin/env bash
# region_overhead.sh BUILD_DIR [ROUNDS]
# The cost of the region and the runtime, start-up included: the parallel program at
# T = 1 against the sequential program on the same N, at N = 1,000,000 in 3 x ROUNDS
# rounds and at a large N (calibrated to about a second of sequential run) in ROUNDS
# rounds (default 11), each round in an order shuffled afresh, with each round's ratios
# and their medians against the target (0.97); then the rates at T = 1, 2, 4, 8 for one
# fixed total next to the ideal. bench_region_overhead times and computes them.
set -u
script=region_overhead.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: region_overhead.sh BUILD_DIR [ROUNDS]}"
require "$build/bench/bench_region_overhead" "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry"
"$build/bench/bench_region_overhead" "${2:-11}" "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry"
