#!/usr/bin/env bash
# against_copies.sh BUILD_DIR [RUNS] [WORK_DIR]
# Whether tv2runs --against finds what a change did, on this machine: a copy of BUILD_DIR's run
# folders (with their twin) is the build now; against it, in turn, an untouched copy of the same
# programs, a copy whose tm2 parallel program is twice as slow (a script that runs the real one
# twice) and one whose tm1 is. Each series is RUNS (default 10) runs of each driver, untraced, its
# report's now-against-before section printed; the series stay in WORK_DIR (default a new folder
# under /tmp). Nothing of BUILD_DIR is written.
set -u
script=against_copies.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: against_copies.sh BUILD_DIR [RUNS] [WORK_DIR]}"
runs=${2:-10}
work=${3:-$(mktemp -d /tmp/tv2-against.XXXXXX)}
require "$run/tv2/tv2runs" "$run/tv2/tv2report" "$run/tv2/tv2tm2" "$run/tv2/tv2tm1"

# copy NAME: BUILD_DIR's run folders as WORK_DIR/NAME/run and run-private, without their series.
copy() {
  mkdir -p "$work/$1" && cp -a "$run" "$build/run-private" "$work/$1/" || exit 1
  rm -rf "$work/$1"/run/tv2/runs "$work/$1"/run/tv2/runs.prev "$work/$1"/run-private/tv2/runs
}

# slowed NAME PROGRAM_DIR: the copy's program in PROGRAM_DIR, and its twin's, run twice a call.
slowed() {
  local root
  for root in "$work/$1/run" "$work/$1/run-private"; do
    [ -d "$root/$2" ] || continue
    mv "$root/$2/dry" "$root/$2/dry.real" || exit 1
    printf '#!/bin/sh\nhere=$(dirname "$0")\n"$here/dry.real" "$@" || exit $?\nexec "$here/dry.real" "$@"\n' \
      > "$root/$2/dry" && chmod +x "$root/$2/dry" || exit 1
  done
}

for name in now same tm2-slowed tm1-slowed; do copy "$name"; done
slowed tm2-slowed vorna2tm2
slowed tm1-slowed vorna2tm1
for name in same tm2-slowed tm1-slowed; do
  echo "=== against $name: $runs runs of each driver, $(date -u +%H:%M:%S) UTC, load $(cut -d' ' -f1 /proc/loadavg)"
  (cd "$work/now/run/tv2" && ./tv2runs --against "$work/$name/run" --traces 0 "$runs" > "$work/$name.runs.txt" 2>&1) ||
    echo "$script: tv2runs against $name failed: $work/$name.runs.txt" >&2
  rm -rf "$work/series-$name" && cp -a "$work/now/run/tv2/runs" "$work/series-$name"
  (cd "$work/now/run/tv2" && ./tv2report --json "$work/$name.json" > "$work/$name.report.md" 2>/dev/null)
  awk '/^## Now against before/ { on = 1; print; next } on && /^(## |Across )/ { exit } on' "$work/$name.report.md"
done
echo "series and reports in $work"
