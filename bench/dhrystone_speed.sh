#!/bin/sh
# dhrystone_speed.sh <dry> <dry_plain> [iterations] [rounds]
# The sequential program on relaxed atomics (run/seq/dry) against the plain, non-atomic
# build of the same procedures: the best rate of each over rounds shuffled afresh and their
# ratio, then the instructions per iteration of each under callgrind. bench_dhrystone_speed,
# beside this script's build folder's bench/, times and counts them.
set -eu
if [ $# -lt 2 ]; then
  echo "usage: $0 <dry> <dry_plain> [iterations] [rounds]" >&2
  exit 2
fi
# The build folder is the one the programs were built in: <build>/run/seq/dry.
build=$(cd "$(dirname "$1")/../.." && pwd)
exec "$build/bench/bench_dhrystone_speed" "$@"
