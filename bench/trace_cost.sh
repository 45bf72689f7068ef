#!/usr/bin/env bash
# trace_cost.sh BUILD_DIR [ROUNDS]
# What the trace costs. Each benchmark program runs in three builds side by side: built
# without any trace code (the bench-only *_notrace targets, TV2_NO_TRACE), the real one
# with tracing off (no FILE, as the drivers run it), and the real one tracing (FILE, into
# a scratch folder; the rate then also holds writing the file after the run). Cells:
# T = 1 with 1,000,000 iterations (about 30 ms a run, so 3 x ROUNDS rounds), 20000
# threads of 10 (ROUNDS rounds, default 11), the sequential program at 1,000,000, and the
# start-up of all three (dry 1 0, as starts per second, 9 x ROUNDS rounds). Last, when
# valgrind is installed, the instructions the parallel programs run in both builds.
# Every round runs the three builds once, in an order shuffled afresh each round (round_order).
# Per cell: each build's median rate with its range, and the median of the rounds'
# ratios to the build without trace code with their range. The machine is shared, so a
# single round's ratio moves by more than the cost sought; read the medians.
set -u
script=trace_cost.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: trace_cost.sh BUILD_DIR [ROUNDS]}"
rounds=${2:-11}
bench=$build/programs
require "$run/seq/dry" "$run/vorna2tm1/dry" "$run/vorna2tm2/dry" \
  "$bench/dry_seq_notrace" "$bench/dry_vorna2tm1_notrace" "$bench/dry_vorna2tm2_notrace"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

# span VALUES...: "median [min-max]".
span() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          if (v[1] >= 1000) printf "%.0f [%.0f-%.0f]", m, v[1], v[NR]
          else printf "%.3f [%.3f-%.3f]", m, v[1], v[NR] }'
}

summary=()
# cell NAME ROUNDS N REAL NOTRACE ARGS...: the three builds of one program on ARGS, as N
# over the wall time of a run.
cell() {
  local name=$1 rounds=$2 n=$3 real=$4 notrace=$5
  shift 5
  local r p
  local -a got rates_none rates_off rates_on off_ratio on_ratio
  for ((r = 1; r <= rounds; ++r)); do
    for p in $(round_order 3 "$r"); do
      case $p in
        0) run_rate "$n" "$notrace" "$@" ;;
        1) run_rate "$n" "$real" "$@" ;;
        2) run_rate "$n" "$real" "$@" "$scratch/trace.txt" ;;
      esac
      got[p]=$rate
    done
    rates_none+=("${got[0]}")
    rates_off+=("${got[1]}")
    rates_on+=("${got[2]}")
    off_ratio+=("$(ratio "${got[1]}" "${got[0]}" 4)")
    on_ratio+=("$(ratio "${got[2]}" "${got[0]}" 4)")
  done
  local off_median
  off_median=$(median "${off_ratio[@]}")
  echo "$name: $rounds rounds, $unit per second, median [min-max]"
  echo "  without trace code  $(span "${rates_none[@]}")"
  echo "  tracing off         $(span "${rates_off[@]}")   ratio $(span "${off_ratio[@]}")"
  echo "  tracing             $(span "${rates_on[@]}")   ratio $(span "${on_ratio[@]}")"
  # The fastest run of each build, least touched by the machine's other load.
  local best_none best_off best_on
  best_none=$(printf '%s\n' "${rates_none[@]}" | sort -g | tail -1)
  best_off=$(printf '%s\n' "${rates_off[@]}" | sort -g | tail -1)
  best_on=$(printf '%s\n' "${rates_on[@]}" | sort -g | tail -1)
  summary+=("$(printf '%-18s off/without %s (%s), tracing/without %s; fastest runs: %s, %s' "$name" \
    "$(ratio "$off_median" 1)" \
    "$(awk -v q="$off_median" 'BEGIN { print (q >= 0.99) ? "at most 1% slower" : "more than 1% slower" }')" \
    "$(ratio "$(median "${on_ratio[@]}")" 1)" "$(ratio "$best_off" "$best_none")" "$(ratio "$best_on" "$best_none")")")
}

unit=Dhrystones
many=$((3 * rounds))
cell "tm1 dry 1 1000000" "$many" 1000000 "$run/vorna2tm1/dry" "$bench/dry_vorna2tm1_notrace" 1 1000000
cell "tm2 dry 1 1000000" "$many" 1000000 "$run/vorna2tm2/dry" "$bench/dry_vorna2tm2_notrace" 1 1000000
cell "seq dry 1 1000000" "$many" 1000000 "$run/seq/dry" "$bench/dry_seq_notrace" 1 1000000
cell "tm1 dry 20000 10" "$rounds" 200000 "$run/vorna2tm1/dry" "$bench/dry_vorna2tm1_notrace" 20000 10
cell "tm2 dry 20000 10" "$rounds" 200000 "$run/vorna2tm2/dry" "$bench/dry_vorna2tm2_notrace" 20000 10
unit=starts
many=$((9 * rounds))
cell "tm1 dry 1 0" "$many" 1 "$run/vorna2tm1/dry" "$bench/dry_vorna2tm1_notrace" 1 0
cell "tm2 dry 1 0" "$many" 1 "$run/vorna2tm2/dry" "$bench/dry_vorna2tm2_notrace" 1 0
cell "seq dry 1 0" "$many" 1 "$run/seq/dry" "$bench/dry_seq_notrace" 1 0
echo
echo "Medians of the rounds' ratios to the build without trace code (1 = the same rate; target for off: >= 0.99),"
echo "then the fastest run of each build over the fastest without trace code (off, tracing):"
printf '%s\n' "${summary[@]}"

# Instruction counts: what tracing off adds to the work itself, free of the machine's
# noise, which is larger than the 1% sought. tm2's waits spin, so its counts move a little
# from run to run: each count is the median of three runs.
echo
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind not found: no instruction counts"
  exit 0
fi
instructions3() {
  median "$(instructions "$@")" "$(instructions "$@")" "$(instructions "$@")"
}
echo "Instructions (callgrind, median of 3 runs), tracing off against without trace code:"
# counted NAME SPAWNS REAL NOTRACE ARGS...
counted() {
  local name=$1 spawns=$2 real=$3 notrace=$4
  shift 4
  local none off
  none=$(instructions3 "$notrace" "$@")
  off=$(instructions3 "$real" "$@")
  printf '%-18s without %12.0f  off %12.0f  off/without %s  (%s)\n' "$name" "$none" "$off" \
    "$(ratio "$off" "$none" 5)" "$(awk -v a="$off" -v b="$none" -v s="$spawns" \
      'BEGIN { printf "%+.0f instructions, %+.1f per runtime thread", a - b, (a - b) / s }')"
}
counted "tm1 dry 1 1000000" 1 "$run/vorna2tm1/dry" "$bench/dry_vorna2tm1_notrace" 1 1000000
counted "tm2 dry 1 1000000" 1 "$run/vorna2tm2/dry" "$bench/dry_vorna2tm2_notrace" 1 1000000
counted "tm1 dry 20000 10" 20000 "$run/vorna2tm1/dry" "$bench/dry_vorna2tm1_notrace" 20000 10
counted "tm2 dry 20000 10" 20000 "$run/vorna2tm2/dry" "$bench/dry_vorna2tm2_notrace" 20000 10
