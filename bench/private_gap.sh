#!/usr/bin/env bash
# private_gap.sh BUILD_DIR [ROUNDS] [TOTAL]
# The private-state twin (run-private/, every thread on a copy of the benchmark's
# variables of its own) on tm1 and tm2 against its two peers on the same private state,
# plain std::thread (bench_std_dry_private) and one OpenMP parallel for
# (bench_omp_dry_private), at T = 2, 4, 8 and the machine's cores, on TOTAL iterations in
# all (default 100,000,000; P = TOTAL / T), with the twin's sequential program on TOTAL
# for the speedup. Interleaved: every one of ROUNDS rounds (default 7) runs the
# sequential program, then each T with the four programs in an order that rotates from
# round to round. Prints every run's rate, then per T the median, minimum and maximum of
# each, each runtime's median over the faster peer's, and speedup / T (median rate over
# the sequential median, over T) beside its target.
set -u
script=private_gap.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: private_gap.sh BUILD_DIR [ROUNDS] [TOTAL]}"
rounds=${2:-7}
total=${3:-100000000}
twin=$build/run-private
seq=$twin/seq/dry
tm1=$twin/vorna2tm1/dry
tm2=$twin/vorna2tm2/dry
std=$build/bench/bench_std_dry_private
omp=$build/bench/bench_omp_dry_private
require "$seq" "$tm1" "$tm2" "$std" "$omp"
cores=$(nproc)
threads=(2 4 8)
case " ${threads[*]} " in *" $cores "*) ;; *) threads+=("$cores") ;; esac
programs=(tm1 tm2 std omp)

declare -A rates  # rates[T,program] = the rates of every round, space-separated
seq_rates=
echo "Private state: rates in Dhrystones per second, total N = $total, $rounds rounds, $cores cores"
printf '%-6s %-3s %12s %12s %12s %12s\n' round T tm1 tm2 std omp
for ((r = 1; r <= rounds; ++r)); do
  run_rate "$total" "$seq" 1 "$total"
  seq_rates+=" $rate"
  printf '%-6s %-3s %12s\n' "$r" seq "$rate"
  for t in "${threads[@]}"; do
    p=$((total / t))
    n=$((t * p))
    declare -A this_round=()
    for ((k = 0; k < ${#programs[@]}; ++k)); do
      prog=${programs[$(((k + r) % ${#programs[@]}))]}
      run_rate "$n" "${!prog}" "$t" "$p"
      rates[$t,$prog]+=" $rate"
      this_round[$prog]=$rate
    done
    printf '%-6s %-3s %12s %12s %12s %12s\n' "$r" "$t" "${this_round[tm1]}" "${this_round[tm2]}" \
      "${this_round[std]}" "${this_round[omp]}"
  done
done
echo

# spread VALUES...: "median (min-max)" in millions.
spread() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 / 1e6 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.1f M (%.1f-%.1f)", m, v[1], v[NR] }'
}
# speedup_per_thread RATE T: RATE over the sequential median, over T.
ms=$(median $seq_rates)
speedup_per_thread() { awk -v r="$1" -v s="$ms" -v t="$2" 'BEGIN { printf "%.3f", r / s / t }'; }

echo "Medians over $rounds rounds (minimum-maximum); sequential: $(spread $seq_rates)"
echo "peer = the faster peer's median at that T; speedup/T = median / sequential median / T"
printf '%-3s %-24s %-24s %-24s %-24s %-4s %8s %8s %9s %9s %9s %9s %7s\n' T tm1 tm2 std omp peer tm1/peer tm2/peer \
  'tm1 s/T' 'tm2 s/T' 'std s/T' 'omp s/T' target
for t in "${threads[@]}"; do
  declare -A med=()
  for prog in "${programs[@]}"; do
    med[$prog]=$(median ${rates[$t,$prog]})
  done
  peer=std
  if awk -v a="${med[omp]}" -v b="${med[std]}" 'BEGIN { exit !(a > b) }'; then
    peer=omp
  fi
  target=-
  if [ "$t" -eq 8 ]; then target=0.90; fi
  if [ "$t" -eq "$cores" ]; then target=0.85; fi
  printf '%-3s %-24s %-24s %-24s %-24s %-4s %8s %8s %9s %9s %9s %9s %7s\n' "$t" "$(spread ${rates[$t,tm1]})" \
    "$(spread ${rates[$t,tm2]})" "$(spread ${rates[$t,std]})" "$(spread ${rates[$t,omp]})" "$peer" \
    "$(ratio "${med[tm1]}" "${med[$peer]}")" "$(ratio "${med[tm2]}" "${med[$peer]}")" \
    "$(speedup_per_thread "${med[tm1]}" "$t")" "$(speedup_per_thread "${med[tm2]}" "$t")" \
    "$(speedup_per_thread "${med[std]}" "$t")" "$(speedup_per_thread "${med[omp]}" "$t")" "$target"
done
echo "Targets: tm1/peer and tm2/peer at least 0.97 at every T; speedup/T of tm1 and tm2 at least the target."
