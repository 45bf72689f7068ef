#!/usr/bin/env bash
# explained.sh BUILD_DIR [K] [N] [R]
# Where the time goes on a pass long enough for the single-thread figures to mean the loop:
# a series of tv2runs (K runs of each driver, default 3; R rounds of traced runs, default 31:
# one traced run can land on a moment or a core that the machine's other load slows by a
# third, and one thread's work per iteration compares runs on different cores) in a
# scratch copy of the run folders, the private one too when it is built, with the lists N
# iterations (default 1,000,000) and threads 1, 2 and 200. bench_explained_check prints
# the report's "Where the time goes" table, then, for the shared state, each runtime's
# figures against what they should be: at T = 1 cores busy 0.95 to 1.0 and work per iteration 0.95 to 1.05, at T = 2
# cores busy 1.9 to 2.0, at 200 threads cores busy at most the machine's cores. The main
# job's 200,000-iteration pass is too short for the first: starting the program is about a
# tenth of so short a run, and a traced run counts from its launch.
set -u
script=explained.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: explained.sh BUILD_DIR [K] [N] [R]}"
runs=${2:-3}
iterations=${3:-1000000}
traces=${4:-31}
require "$build/bench/bench_explained_check" "$run/tv2/tv2runs" "$run/tv2/tv2report" "$run/tv2/tv2tm1" "$run/tv2/tv2tm2"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

cp -a "$run" "$scratch/run" || exit 1
if [ -d "$build/run-private" ]; then
  cp -a "$build/run-private" "$scratch/run-private" || exit 1
fi
for folder in "$scratch/run/tv2" "$scratch/run-private/tv2"; do
  [ -d "$folder" ] || continue
  rm -rf "$folder/runs" "$folder/runs.prev" "$folder/runs.lock"
  echo "$iterations" >"$folder/geninput.txt"
  echo "1 2 200" >"$folder/gencount.txt"
done

cd "$scratch/run/tv2" || exit 1
echo "tv2runs --traces $traces $runs on $iterations iterations, threads 1 2 200 (in a scratch copy of $run)"
if ! ./tv2runs --traces "$traces" "$runs" >"$scratch/runs.txt" 2>&1; then
  cat "$scratch/runs.txt"
  echo "$script: tv2runs failed" >&2
  exit 1
fi
if ! ./tv2report --csv "$scratch/series.csv" >"$scratch/report.txt" 2>&1; then
  cat "$scratch/report.txt"
  echo "$script: tv2report failed" >&2
  exit 1
fi
echo
"$build/bench/bench_explained_check" "$scratch/report.txt" "$scratch/series.csv"
