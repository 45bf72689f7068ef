#!/usr/bin/env bash
# decided_jobs.sh BUILD_DIR OUT_DIR JOBS [TV2RUNS_ARG...]
# How many tm2/tm1 cells a series decides: JOBS series one after another in BUILD_DIR's
# run/tv2, each from an empty runs/ and without a baseline, each `tv2runs TV2RUNS_ARG...`
# (default: the main job's `--until-decided --budget 90 6`) then `tv2report`, the two timed
# together as one wall time. Series are never run two at once: each uses every core.
# Each job's folder OUT_DIR/job-N keeps the load average at its start (uptime.txt), its
# wall time in seconds (wall_s.txt, bash's own timer), tv2runs' output, the report, its
# JSON and page, its series (runs.tar.gz), and the decided cells and their count, which
# bench_decided_cells reads from the report's JSON (decided.txt).
set -u
script=decided_jobs.sh
source "$(dirname "$0")/script_setup.sh"
usage="usage: decided_jobs.sh BUILD_DIR OUT_DIR JOBS [TV2RUNS_ARG...]"
build_folder "${1:?$usage}"
out=${2:?$usage}
jobs=${3:?$usage}
shift 3
[ $# -gt 0 ] || set -- --until-decided --budget 90 6
counter=${DECIDED_CELLS:-$build/bench/bench_decided_cells}
require "$run/tv2/tv2runs" "$run/tv2/tv2report" "$counter"
mkdir -p "$out" || exit 1
out=$(cd "$out" && pwd)

for job in $(seq 1 "$jobs"); do
  dir=$out/job-$job
  [ -e "$dir" ] && { echo "$script: $dir exists already; not overwriting it" >&2; exit 1; }
  mkdir -p "$dir" || exit 1
  rm -rf "$run/tv2/runs" "$run/tv2/tv2-report.json" "$run/tv2/tv2-report.prev.json" "$run/tv2/tv2-report.html"
  { date -u +%FT%TZ; uptime; } > "$dir/uptime.txt"
  echo "tv2runs $*" > "$dir/command.txt"
  echo "$script: job $job of $jobs, $(tail -1 "$dir/uptime.txt")"
  TIMEFORMAT=%R
  { time {
      (cd "$run/tv2" && ./tv2runs "$@") > "$dir/tv2runs.log" 2>&1
      echo "tv2runs: $?" > "$dir/status.txt"
      (cd "$run/tv2" && ./tv2report --json tv2-report.json --html tv2-report.html .) > "$dir/report.md" 2> "$dir/report.err"
      echo "tv2report: $?" >> "$dir/status.txt"
    }; } 2> "$dir/wall_s.txt"
  date -u +%FT%TZ >> "$dir/uptime.txt"
  cp "$run/tv2/tv2-report.json" "$run/tv2/tv2-report.html" "$dir/" 2>/dev/null
  tar -czf "$dir/runs.tar.gz" -C "$run/tv2" runs
  "$counter" "$dir/tv2-report.json" > "$dir/decided.txt"
  echo "$script: job $job: $(tail -1 "$dir/decided.txt"), $(cat "$dir/wall_s.txt") s, $(tr '\n' ' ' < "$dir/status.txt")"
done
