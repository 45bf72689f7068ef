#!/usr/bin/env bash
# omp_gap.sh BUILD_DIR [ROUNDS] [TOTAL]
# The parallel program on tm1 and tm2 against its OpenMP peer (bench/omp_dry.cpp, the
# same loop body and shared variables as one OpenMP parallel for) at T = 2, 4 and 8, on
# TOTAL iterations in all (default 4,000,000), ROUNDS rounds (default 9), each in an order
# shuffled afresh; bench_omp_gap times them and prints every run's rate, the medians and
# their ratios, and each program's slow mode alone.
set -u
script=omp_gap.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: omp_gap.sh BUILD_DIR [ROUNDS] [TOTAL]}"
tm1=$build/run/vorna2tm1/dry
tm2=$build/run/vorna2tm2/dry
omp=$build/bench/bench_omp_dry
require "$build/bench/bench_omp_gap" "$tm1" "$tm2" "$omp"
"$build/bench/bench_omp_gap" "${2:-9}" "${3:-4000000}" "$tm1" "$tm2" "$omp"
