#!/usr/bin/env bash
# chunk_cores.sh BUILD_DIR [RUNS] [THREADS] [PER_THREAD]
# Where the time of a private-state run goes among its chunks, from the programs' own
# traces: RUNS runs each (default 15) of the private tm1 and tm2 at `dry THREADS
# PER_THREAD FILE` (default 4 x 12,500,000), shuffled; bench_chunk_cores runs them, reads
# the traces and prints every chunk's wall time and core, the chunks that stayed on one
# core, the largest wait for a core, the spread of the chunks' wall times and the median of
# each run's slowest chunk over its fastest. A run lasts as long as its slowest chunk: when
# the chunks neither wait nor move yet differ by a third, the cores themselves ran at
# different speeds, which is what moves a private run's rate from run to run here.
set -u
script=chunk_cores.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: chunk_cores.sh BUILD_DIR [RUNS] [THREADS] [PER_THREAD]}"
twin=$build/run-private
require "$build/bench/bench_chunk_cores" "$twin/vorna2tm1/dry" "$twin/vorna2tm2/dry"
"$build/bench/bench_chunk_cores" "${2:-15}" "${3:-4}" "${4:-12500000}" "$twin/vorna2tm1/dry" "$twin/vorna2tm2/dry"
