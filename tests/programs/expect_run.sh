#!/bin/sh
# expect_run.sh STATUS STDERR_PATTERN PROGRAM [ARGS...]
# Runs PROGRAM and passes when it exits with STATUS, prints nothing on standard output,
# and writes standard error that matches the extended regular expression STDERR_PATTERN
# (an empty pattern asks for no standard error at all).
set -u
want=$1
pattern=$2
shift 2
out=$(mktemp) || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
got=$?
ok=0
if [ "$got" -ne "$want" ]; then
  echo "exit status $got, expected $want" >&2
  ok=1
fi
if [ -s "$out" ]; then
  echo "unexpected standard output:" >&2
  cat "$out" >&2
  ok=1
fi
if [ -z "$pattern" ]; then
  if [ -s "$err" ]; then
    echo "unexpected standard error:" >&2
    cat "$err" >&2
    ok=1
  fi
elif ! grep -Eq -- "$pattern" "$err"; then
  echo "standard error does not match '$pattern':" >&2
  cat "$err" >&2
  ok=1
fi
exit $ok
