#!/usr/bin/env bash
# private_gap.sh BUILD_DIR [ROUNDS] [TOTAL]
# The private-state twin (run-private/, every thread on a copy of the benchmark's
# variables of its own) on tm1 and tm2 against its two peers on the same private state,
# plain std::thread (bench_std_dry_private) and one OpenMP parallel for
# (bench_omp_dry_private), at T = 2, 4, 8 and the machine's cores, on TOTAL iterations in
# all (default 100,000,000; P = TOTAL / T), with the twin's sequential program on TOTAL
# for the speedup. Interleaved: every one of ROUNDS rounds (default 7) runs the
# sequential program, then each T with the five programs in an order shuffled afresh each
# round (round_order). Prints every run's rate, then per T the median, minimum and maximum of
# each, each runtime's median over the faster peer's, and speedup / T (median rate over
# the sequential median, over T) beside its target; then the peer ratios paired, the
# median of each round's ratio to the same round's peer. Last, what explains the speedup: per
# T the cores each program kept busy (its CPU time over its wall time) and its work per
# iteration against the sequential program's (CPU time over the sequential CPU time, 1
# when nothing is shared); speedup = busy / work.
#
# Beside them, `apart`: T separate processes of the sequential program, P iterations each,
# started together and timed until the last has ended. They share no address space and no
# runtime, so their rate is what this machine itself allows at T busy cores: on a shared
# host each core may run slower the more of them are busy (clock boost, the host's other
# guests), and no parallel program can beat that. Each program's median over apart's shows
# how much of the gap to T is left to the program.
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
programs=(tm1 tm2 std omp apart)
apart=run_apart

# children_cpu: sets children to the CPU time, in seconds, of every child the script has
# waited for. The shell's own `times` knows it, so it runs here and not in a subshell.
times_file=$(mktemp) || exit 1
trap 'rm -f "$times_file"' EXIT
children_cpu() {
  times >"$times_file"
  children=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; ++i) { split($i, p, "m"); t += p[1] * 60 + p[2] }
                            printf "%.4f", t }' "$times_file")
}

# run_apart T P: T processes of the sequential program at once, P iterations each; fails if
# any of them does.
run_apart() {
  local k failed=0 pids=()
  for ((k = 0; k < $1; ++k)); do
    "$seq" 1 "$2" &
    pids+=($!)
  done
  for k in "${pids[@]}"; do
    wait "$k" || failed=1
  done
  return "$failed"
}

# timed_run N PROGRAM ARGS...: run_rate, and sets cpu to the run's CPU time in seconds and
# busy to the cores it kept busy.
timed_run() {
  children_cpu
  local before=$children
  run_rate "$@"
  children_cpu
  cpu=$(awk -v a="$before" -v b="$children" 'BEGIN { printf "%.4f", b - a }')
  busy=$(awk -v c="$cpu" -v n="$1" -v r="$rate" 'BEGIN { printf "%.3f", c / (n / r) }')
}

declare -A rates  # rates[T,program] = the rates of every round, space-separated
declare -A cpus   # cpus[T,program] = the CPU times of every round
declare -A busies # busies[T,program] = the cores kept busy in every round
declare -A faster_peer # faster_peer[T] = std or omp, whichever has the higher median rate
seq_rates=
seq_cpus=
echo "Private state: rates in Dhrystones per second, total N = $total, $rounds rounds, $cores cores"
printf '%-6s %-3s %12s %12s %12s %12s %12s\n' round T tm1 tm2 std omp apart
for ((r = 1; r <= rounds; ++r)); do
  timed_run "$total" "$seq" 1 "$total"
  seq_rates+=" $rate"
  seq_cpus+=" $cpu"
  printf '%-6s %-3s %12s\n' "$r" seq "$rate"
  for t in "${threads[@]}"; do
    p=$((total / t))
    n=$((t * p))
    declare -A this_round=()
    for k in $(round_order ${#programs[@]} "$r$t"); do
      prog=${programs[k]}
      timed_run "$n" "${!prog}" "$t" "$p"
      rates[$t,$prog]+=" $rate"
      cpus[$t,$prog]+=" $cpu"
      busies[$t,$prog]+=" $busy"
      this_round[$prog]=$rate
    done
    printf '%-6s %-3s %12s %12s %12s %12s %12s\n' "$r" "$t" "${this_round[tm1]}" "${this_round[tm2]}" \
      "${this_round[std]}" "${this_round[omp]}" "${this_round[apart]}"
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

echo "Medians over $rounds rounds (minimum-maximum), Dhrystones per second; sequential: $(spread $seq_rates)"
printf '%-3s %-22s %-22s %-22s %-22s %-22s\n' T tm1 tm2 std omp apart
for t in "${threads[@]}"; do
  printf '%-3s %-22s %-22s %-22s %-22s %-22s\n' "$t" "$(spread ${rates[$t,tm1]})" "$(spread ${rates[$t,tm2]})" \
    "$(spread ${rates[$t,std]})" "$(spread ${rates[$t,omp]})" "$(spread ${rates[$t,apart]})"
done
echo
echo "Ratios: each runtime's median over the faster peer's (target: at least 0.97), and"
echo "speedup/T = median / sequential median / T (target: 0.90 at T = 8, 0.85 at T = $cores);"
echo "apart s/T is the machine's own ceiling for it, and tm1/apart, tm2/apart what each runtime reaches of that"
printf '%-3s %-4s %8s %8s %8s %8s %8s %8s %8s %9s %9s %7s\n' T peer tm1/peer tm2/peer 'tm1 s/T' 'tm2 s/T' 'std s/T' \
  'omp s/T' 'apart s/T' tm1/apart tm2/apart target
for t in "${threads[@]}"; do
  declare -A med=()
  for prog in "${programs[@]}"; do
    med[$prog]=$(median ${rates[$t,$prog]})
  done
  peer=std
  if awk -v a="${med[omp]}" -v b="${med[std]}" 'BEGIN { exit !(a > b) }'; then
    peer=omp
  fi
  faster_peer[$t]=$peer
  target=-
  if [ "$t" -eq 8 ]; then target=0.90; fi
  if [ "$t" -eq "$cores" ]; then target=0.85; fi
  printf '%-3s %-4s %8s %8s %8s %8s %8s %8s %8s %9s %9s %7s\n' "$t" "$peer" \
    "$(ratio "${med[tm1]}" "${med[$peer]}")" "$(ratio "${med[tm2]}" "${med[$peer]}")" \
    "$(speedup_per_thread "${med[tm1]}" "$t")" "$(speedup_per_thread "${med[tm2]}" "$t")" \
    "$(speedup_per_thread "${med[std]}" "$t")" "$(speedup_per_thread "${med[omp]}" "$t")" \
    "$(speedup_per_thread "${med[apart]}" "$t")" "$(ratio "${med[tm1]}" "${med[apart]}")" \
    "$(ratio "${med[tm2]}" "${med[apart]}")" "$target"
done

echo
# paired A_RATES B_RATES: each round's A over the same round's B, "median (min-max)".
paired() {
  local ratios
  ratios=$(paste -d' ' <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ print $1 / $2 }' | sort -g)
  printf '%.3f (%.3f-%.3f)' "$(median $ratios)" "$(head -n 1 <<<"$ratios")" "$(tail -n 1 <<<"$ratios")"
}
echo "Paired: the median of each round's ratio to the same round's peer (minimum-maximum); the"
echo "programs of one round run within seconds of each other, so the host's slower and faster spells"
echo "between rounds drop out (target as above: at least 0.97)"
printf '%-3s %-4s %-22s %-22s\n' T peer tm1/peer tm2/peer
for t in "${threads[@]}"; do
  peer=${faster_peer[$t]}
  printf '%-3s %-4s %-22s %-22s\n' "$t" "$peer" "$(paired "${rates[$t,tm1]}" "${rates[$t,$peer]}")" \
    "$(paired "${rates[$t,tm2]}" "${rates[$t,$peer]}")"
done

echo
mc=$(median $seq_cpus)
echo "Where the time goes (medians): cores kept busy = CPU time / wall time; work = CPU time / the"
echo "sequential program's ($mc s for N = $total); speedup = busy / work"
printf '%-3s %9s %9s %9s %9s %9s %9s %9s %9s %10s %10s\n' T 'tm1 busy' 'tm1 work' 'tm2 busy' 'tm2 work' 'std busy' \
  'std work' 'omp busy' 'omp work' 'apart busy' 'apart work'
for t in "${threads[@]}"; do
  line=$(printf '%-3s' "$t")
  for prog in "${programs[@]}"; do
    width=9
    [ "$prog" = apart ] && width=10
    line+=$(printf ' %*s %*s' "$width" "$(median ${busies[$t,$prog]})" "$width" \
      "$(ratio "$(median ${cpus[$t,$prog]})" "$mc")")
  done
  echo "$line"
done
