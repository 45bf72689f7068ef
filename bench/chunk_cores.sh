#!/usr/bin/env bash
# chunk_cores.sh BUILD_DIR [RUNS] [THREADS] [PER_THREAD]
# Where the time of a private-state run goes among its chunks, from the programs' own
# traces: RUNS runs each (default 15) of the private tm1 and tm2 at `dry THREADS
# PER_THREAD FILE` (default 4 x 12,500,000), in an order shuffled afresh each round
# (round_order). Prints every run's chunks, each as its wall time in ms with the core it
# ran on, then per runtime: how many chunks began and ended on the same core, the largest
# gap between a chunk's wall time and its CPU time (time spent waiting for a core), the
# chunks' wall times (fastest, quartiles, slowest) and the median over the runs of each
# run's slowest chunk over its fastest. A run lasts as long as its slowest chunk: when the
# chunks neither wait nor move yet differ by a third, the cores themselves ran at
# different speeds, which is what moves a private run's rate from run to run here.
set -u
script=chunk_cores.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: chunk_cores.sh BUILD_DIR [RUNS] [THREADS] [PER_THREAD]}"
runs=${2:-15}
threads=${3:-4}
per_thread=${4:-12500000}
twin=$build/run-private
names=(tm1 tm2)
programs=("$twin/vorna2tm1/dry" "$twin/vorna2tm2/dry")
require "${programs[@]}"

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

# The chunks of a trace, one line each: wall_ms cpu_ms core_begin core_end. The region's
# thread is record 0; the chunks are the records it started.
chunks() {
  awk 'NF == 7 && $1 ~ /^[0-9]+$/ && $2 == 0 {
    printf "%.1f %.1f %d %d\n", ($4 - $3) / 1e6, $5 / 1e6, $6, $7 }' "$1"
}

for ((r = 1; r <= runs; ++r)); do
  for k in $(round_order 2 "$r"); do
    trace=$scratch/${names[k]}.$r.txt
    if ! "${programs[k]}" "$threads" "$per_thread" "$trace" >/dev/null; then
      echo "$script: '${programs[k]} $threads $per_thread $trace' failed" >&2
      exit 1
    fi
    chunks "$trace" >"$scratch/${names[k]}.$r.chunks"
    if [ "$(wc -l <"$scratch/${names[k]}.$r.chunks")" -ne "$threads" ]; then
      echo "$script: the trace of '${programs[k]} $threads $per_thread' does not hold $threads chunks" >&2
      exit 1
    fi
  done
done

echo "chunks of the private programs, dry $threads $per_thread, $runs runs each: wall time in ms [core]"
for k in "${!names[@]}"; do
  echo "${names[k]}:"
  for ((r = 1; r <= runs; ++r)); do
    printf '  %3d ' "$r"
    awk '{ printf " %7.1f [%s]", $1, ($3 == $4 ? $3 : $3 "-" $4) }' "$scratch/${names[k]}.$r.chunks"
    echo
  done
done
echo

printf '%-4s %16s %14s   %-44s %s\n' "" "on one core" "wall - CPU" \
  "chunk wall ms: fastest, quartiles, slowest" "slowest / fastest"
for k in "${!names[@]}"; do
  all=$(cat "$scratch/${names[k]}".*.chunks)
  same=$(awk '$3 == $4 { ++n } END { print n + 0 }' <<<"$all")
  gap=$(awk '{ d = $1 - $2; if (d > m) m = d } END { printf "%.2f ms", m }' <<<"$all")
  read -r med lo hi min max <<<"$(spread $(cut -d' ' -f1 <<<"$all"))"
  ratios=()
  for ((r = 1; r <= runs; ++r)); do
    ratios+=("$(awk 'NR == 1 || $1 < lo { lo = $1 } $1 > hi { hi = $1 } END { print hi / lo }' \
      "$scratch/${names[k]}.$r.chunks")")
  done
  printf '%-4s %16s %14s   %-44s %.3f\n' "${names[k]}" "$same of $((runs * threads))" "$gap" \
    "$min, $lo, $med, $hi, $max" "$(median "${ratios[@]}")"
done
