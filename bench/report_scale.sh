#!/usr/bin/env bash
# report_scale.sh BUILD_DIR [PASSES] [ROUNDS]
# What traced runs cost the report at scale: tv2report on a series of PASSES passes (default
# 8000, so 16000 traced cells) with a small trace of every traced run, against the same series
# without traces, both against a baseline, side by side in ROUNDS rounds (default 5).
# bench_report_scale makes the folders, times and computes.
set -u
script=report_scale.sh
source "$(dirname "$0")/script_setup.sh"
build_folder "${1:?usage: report_scale.sh BUILD_DIR [PASSES] [ROUNDS]}"
require "$build/bench/bench_report_scale" "$run/tv2/tv2report"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
"$build/bench/bench_report_scale" "$run/tv2/tv2report" "${2:-8000}" "${3:-5}" "$scratch"
