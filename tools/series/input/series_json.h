// The series as --json writes it and --baseline reads it back:
//
//   { "format": "tv2 series", "version": 1,
//     "machine": "...", "date": "2026-12-22T17:34:16+0000", "runs": 3,
//     "series_machine": { "cpu": "...", "cores_usable": 2, "cores_online": 15,
//                         "compiler": "GNU 12.2.0", "flags": "-O3 ..." }
//       (only when the series kept the machine it ran on, machine_file.h),
//     "lists": { "iterations": [...], "threads": [...] },
//     "private_lists": { the same } (only when the private series ran lists of its own),
//     "startup_ms": { "rounds": 51, "seq": 0.61, "tm1": 0.64, "tm2": 0.66 } or null,
//     "cells": [ { "variant": "tm1", "state": "shared" or "private",
//                  "iterations": 1000000, "threads": "seq" or 4,
//                  "rates": [ one per run, 0 for a failed run ],
//                  "median": ..., "min": ..., "max": ... (of the runs that did not fail;
//                  null when every run failed),
//                  "explained": { where the time goes, below }
//                    (a parallel cell with traced runs only),
//                  "against_tm1": { "ratio": 1.667, "low": 1.52, "high": 2.0, "answer": "faster" }
//                    (tm2's parallel cells: tm2 over tm1 at the same place, ratio_rule.h; the
//                    ratio of the medians, the interval or null where none was bounded, and
//                    "faster", "slower", "same", "open" or "nothing"),
//                  "against_before": { the same, now over the build before's cell, paired by
//                    round } (a parallel cell of a series run with tv2runs --against),
//                  "against_baseline": { the same, now over the baseline's cell }
//                    (with --baseline, the cells the baseline has),
//                  "ceiling": { the machine's ceiling, below } (a private parallel cell whose
//                    series measured it only) }, ... ],
//     "plan": { "looks": [6, 8, 10], "margin_percent": 5 },   (the looks the answers stand on)
//     "before": { "dir": "./runs/against", "runs": 10 },   (with tv2runs --against only:
//     "before_cells": [ { variant, state, iterations, threads, rates, median, min, max }, ... ] }
//                                                         the build before's series, as read)
//
//   "explained": { "traced_runs": 2, "busy_cores": 3.0, "work_per_iteration": 12.0 or null,
//                  "speedup": 0.25 or null, "no_chunk_share": 0.25, "no_chunk_before_share": ...,
//                  "no_chunk_between_share": ..., "no_chunk_after_share": ..., "waiting_share": ...,
//                  "cores_used": 4, "mean_chunk_ns": 3000000, "short_chunks": false }
//
//   "ceiling": { "threads": 8, "rates": [ one per round, 0 for a failed one ],
//                "median": ..., "min": ..., "max": ..., "speedup": 7.4, "share": 0.97 }
//     (threads: the processes started together, the cell's threads or the cores past them;
//     speedup over the cell's sequential runs, as its own; share: the cell's median over the
//     ceiling's, its speedup over the ceiling's; null where nothing measured them)
//
// An export without "state" (written before the private state) reads as all shared. Shares
// are fractions of 1; work and speedup are null without a sequential trace. The figures of
// "explained" are one table, so JSON, CSV and the baseline never disagree.
#pragma once

#include "explained.h"

inline constexpr const char* series_json_format = "tv2 series";
// The variant the CSV export gives the ceiling's rows: one per round, run being the round.
inline constexpr const char* ceiling_name = "ceiling";
// What the CSV export puts after a variant for the build before's rows ("tm2 before"), run i
// of each having come in round i with this series' run i; the JSON keeps them in "before_cells".
inline constexpr const char* before_name = "before";
inline constexpr int series_json_version = 1;

struct ExplainedField {
  const char* name;
  double Explained::*value;
  bool needs_work;  // null unless has_work
  // What a baseline may hold: traced figures lie within these (shares of 1, cores of a
  // machine, iterations that cost something), and nothing beyond them prints as a figure.
  double low, high;
};

inline constexpr ExplainedField explained_fields[] = {
    {"busy_cores", &Explained::busy_cores, false, 0, 1e7},
    {"work_per_iteration", &Explained::work_per_iteration, true, 1e-12, 1e12},
    {"speedup", &Explained::speedup, true, 1e-12, 1e12},
    {"no_chunk_share", &Explained::no_chunk_share, false, 0, 1},
    {"no_chunk_before_share", &Explained::before_share, false, 0, 1},
    {"no_chunk_between_share", &Explained::between_share, false, 0, 1},
    {"no_chunk_after_share", &Explained::after_share, false, 0, 1},
    {"waiting_share", &Explained::waiting_share, false, 0, 1},
    {"cores_used", &Explained::cores_used, false, 0, 1e7},
    {"mean_chunk_ns", &Explained::mean_chunk_ns, false, 0, 1e15},
};

// Beside the numbers: how many traced runs, and whether the chunks were too short for the clocks.
inline constexpr const char* explained_rounds_name = "traced_runs";
inline constexpr const char* explained_short_name = "short_chunks";
