// The figures of where a cell's time goes, field by field, as the exports write them and a
// baseline reads them back: one table, so JSON, CSV and the baseline never disagree.
//
//   "explained": { "traced_runs": 2, "busy_cores": 3.0, "work_per_iteration": 12.0 or null,
//                  "speedup": 0.25 or null, "no_chunk_share": 0.25, "no_chunk_before_share": ...,
//                  "no_chunk_between_share": ..., "no_chunk_after_share": ..., "waiting_share": ...,
//                  "cores_used": 4, "mean_chunk_ns": 3000000, "short_chunks": false }
//
// Shares are fractions of 1; work and speedup are null without a sequential trace.
#pragma once

#include "time_explained.h"

struct ExplainedField {
  const char* name;
  double Explained::*value;
  bool needs_work;  // null unless has_work
};

inline constexpr ExplainedField explained_fields[] = {
    {"busy_cores", &Explained::busy_cores, false},
    {"work_per_iteration", &Explained::work_per_iteration, true},
    {"speedup", &Explained::speedup, true},
    {"no_chunk_share", &Explained::no_chunk_share, false},
    {"no_chunk_before_share", &Explained::before_share, false},
    {"no_chunk_between_share", &Explained::between_share, false},
    {"no_chunk_after_share", &Explained::after_share, false},
    {"waiting_share", &Explained::waiting_share, false},
    {"cores_used", &Explained::cores_used, false},
    {"mean_chunk_ns", &Explained::mean_chunk_ns, false},
};

// Beside the numbers: how many traced runs, and whether the chunks were too short for the clocks.
inline constexpr const char* explained_rounds_name = "traced_runs";
inline constexpr const char* explained_short_name = "short_chunks";
