#!/usr/bin/env bash
# omp_gap.sh BUILD_DIR [ROUNDS] [TOTAL]
# The parallel program on tm1 and tm2 against its OpenMP peer (bench/omp_dry.cpp, the
# same loop body and shared variables as one OpenMP parallel for) at T = 2, 4 and 8, on
# TOTAL iterations in all (default 4,000,000; P = TOTAL / T), interleaved: in every one
# of ROUNDS rounds (default 9) each T runs tm1, tm2 and OpenMP in turn. Prints every
# run's rate, then per T the median, minimum and maximum of each and the ratios of the
# medians, ours over OpenMP's. The rates at T > 1 fall into a slow and a fast mode with
# where the threads land, so last, per T, each program's slow mode on its own: its runs
# below twice the slowest run of all three at that T, their median and the ratios.
set -u
script=omp_gap.sh
source "$(dirname "$0")/timing.sh"
build_folder "${1:?usage: omp_gap.sh BUILD_DIR [ROUNDS] [TOTAL]}"
rounds=${2:-9}
total=${3:-4000000}
tm1=$build/run/vorna2tm1/dry
tm2=$build/run/vorna2tm2/dry
omp=$build/bench/bench_omp_dry
require "$tm1" "$tm2" "$omp"
threads=(2 4 8)

declare -A rates  # rates[T,program] = the rates of every round, space-separated
echo "Rates in Dhrystones per second, total N = $total, $rounds rounds"
printf '%-6s %-3s %12s %12s %12s\n' round T tm1 tm2 omp
for ((r = 1; r <= rounds; ++r)); do
  for t in "${threads[@]}"; do
    p=$((total / t))
    n=$((t * p))
    line=$(printf '%-6s %-3s' "$r" "$t")
    for prog in tm1 tm2 omp; do
      run_rate "$n" "${!prog}" "$t" "$p"
      rates[$t,$prog]+=" $rate"
      line+=$(printf ' %12s' "$rate")
    done
    echo "$line"
  done
done
echo

# spread VALUES...: "median (min-max)" in millions.
spread() {
  local sorted=($(printf '%s\n' "$@" | sort -g))
  awk -v m="$(median "$@")" -v lo="${sorted[0]}" -v hi="${sorted[-1]}" \
    'BEGIN { printf "%5.2f M (%.2f-%.2f)", m / 1e6, lo / 1e6, hi / 1e6 }'
}
echo "Medians over $rounds rounds (minimum-maximum); ratio = our median / OpenMP's"
printf '%-3s %-22s %-22s %-22s %8s %8s\n' T tm1 tm2 omp tm1/omp tm2/omp
for t in "${threads[@]}"; do
  m1=$(median ${rates[$t,tm1]})
  m2=$(median ${rates[$t,tm2]})
  mo=$(median ${rates[$t,omp]})
  printf '%-3s %-22s %-22s %-22s %8s %8s\n' "$t" "$(spread ${rates[$t,tm1]})" \
    "$(spread ${rates[$t,tm2]})" "$(spread ${rates[$t,omp]})" "$(ratio "$m1" "$mo")" "$(ratio "$m2" "$mo")"
done

echo
echo "Slow mode: the runs below twice the slowest of all three at that T; their median (count)"
printf '%-3s %-16s %-16s %-16s %8s %8s\n' T tm1 tm2 omp tm1/omp tm2/omp
for t in "${threads[@]}"; do
  limit=$(printf '%s\n' ${rates[$t,tm1]} ${rates[$t,tm2]} ${rates[$t,omp]} | sort -g | awk 'NR == 1 { print 2 * $1 }')
  line=$(printf '%-3s' "$t")
  declare -A slow=()
  for prog in tm1 tm2 omp; do
    runs=$(printf '%s\n' ${rates[$t,$prog]} | awk -v l="$limit" '$1 < l')
    if [ -n "$runs" ]; then
      slow[$prog]=$(median $runs)
      line+=$(printf ' %-16s' "$(awk -v m="${slow[$prog]}" 'BEGIN { printf "%.2f M", m / 1e6 }') ($(echo "$runs" | wc -w))")
    else
      slow[$prog]=
      line+=$(printf ' %-16s' "- (0)")
    fi
  done
  for prog in tm1 tm2; do
    if [ -n "${slow[$prog]}" ] && [ -n "${slow[omp]}" ]; then
      line+=$(printf ' %8s' "$(ratio "${slow[$prog]}" "${slow[omp]}")")
    else
      line+=$(printf ' %8s' -)
    fi
  done
  echo "$line"
done
