#!/bin/sh
# The main job: both drivers in the run folder, then the speedup report and chart.
# Usage: main_job.sh RUN_TV2_DIR
# Runs every step even when one fails, and exits 1 if any did, so nothing measured is lost.
set -u
dir=${1:?usage: main_job.sh RUN_TV2_DIR}
cd "$dir" || exit 1

status=0
for driver in tv2tm2 tv2tm1; do
  printf '\n=== %s (in %s) ===\n' "$driver" "$dir"
  if ! "./$driver"; then
    printf '\n%s: finished with failed runs (see the messages above)\n' "$driver" >&2
    status=1
  fi
  printf '\n'
done

printf '\n=== speedup report ===\n'
if ! ./tv2report "$(pwd)"; then
  status=1
fi
exit $status
