# Sourced by the bench scripts (bash; dhrystone_speed.sh sources it from sh and calls only
# instructions). Times one program run from the shell itself, so no helper process's start
# falls inside the interval, takes medians, and counts instructions.
# The script sets `script` to its own name for the messages.
export LC_ALL=C  # a decimal point in $EPOCHREALTIME and in awk's numbers

# run_rate N PROGRAM ARGS...: runs it and sets `rate` to N over its wall time, in
# iterations per second; ends the script with a message naming the command if it fails.
run_rate() {
  local n=$1
  shift
  local start=$EPOCHREALTIME
  "$@"
  local status=$?
  local end=$EPOCHREALTIME
  if [ "$status" -ne 0 ]; then
    echo "$script: '$*' failed with status $status" >&2
    exit 1
  fi
  rate=$(awk -v n="$n" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", n / (b - a) }')
}

# median VALUES...: the middle value, or the mean of the two middle ones.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A B [DIGITS]: A / B with DIGITS decimals (3).
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-3}" 'BEGIN { printf "%.*f", d, a / b }'; }

# build_folder DIR: sets build to the build folder DIR as an absolute path, and run to its run folder.
build_folder() {
  build=$(cd "$1" && pwd) || exit 1
  run=$build/run
}

# require FILE...: ends the script unless every FILE is an executable.
require() {
  local p
  for p in "$@"; do
    [ -x "$p" ] || { echo "$script: $p is not built" >&2; exit 1; }
  done
}

# spread VALUES...: "median lower upper min max", the quartiles as the medians of the lower
# and the upper half (the middle value left out of both when the count is odd).
spread() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    function mid(a, b) { return ((b - a) % 2 == 0) ? v[a + (b - a) / 2] : (v[a + int((b - a) / 2)] + v[a + int((b - a) / 2) + 1]) / 2 }
    END {
      h = int(NR / 2)
      lo = (h > 0) ? mid(1, h) : v[1]
      hi = (h > 0) ? mid(NR - h + 1, NR) : v[NR]
      print mid(1, NR), lo, hi, v[1], v[NR] }'
}

# instructions PROGRAM ARGS...: the instructions callgrind counts for one run of it.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/Collected :/ { print $NF }'
}

# round_order N ROUND: the numbers 0 to N-1 in the order to run N programs in round ROUND,
# shuffled afresh each round from a seed that is ROUND, so the same on every run. A
# program's time depends on the one before it (a run of tm2 slowed the next program's
# start by about 0.03 ms here); an order that merely rotated would have every program
# follow the same one every round and bias each by it.
round_order() {
  awk -v n="$1" -v seed="$2" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; ++i) o[i] = i
    for (i = n - 1; i > 0; --i) { j = int(rand() * (i + 1)); t = o[i]; o[i] = o[j]; o[j] = t }
    for (i = 0; i < n; ++i) printf "%d%s", o[i], (i + 1 < n ? " " : "\n") }'
}
