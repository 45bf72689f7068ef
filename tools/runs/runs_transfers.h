// The machine's line transfers between its cores, measured by tv2transfers (beside tv2runs)
// just before and just after the traced runs, so that the traces are read against what the
// cores cost around them; both matrices are kept in runs/ (run_names.h).
#pragma once

#include <cstdio>
#include <string>

#include "trace_file.h"

enum TransfersKept {
  TRANSFERS_KEPT,          // measured, or the machine gave nothing to measure and the file kept says why
  TRANSFERS_KEPT_FAILED,   // named on err; no file is kept
  TRANSFERS_KEPT_STOPPED,  // a stop signal came while it ran; no file is kept
};

// One measurement under a heading, when ("before" or "after") the traced runs, into runs/name.
// Past limit_s seconds (when not 0) it is stopped and failed.
TransfersKept runs_transfers(const std::string& when, const std::string& name, int limit_s, std::FILE* out,
                             std::FILE* err);

// After a traced run of a 2-thread shared cell: the pair of cores its chunks ran on (trace)
// measured at once into path, so the run is read against its pair as it was then. Nothing when
// the chunks did not run on exactly two cores. False with *error when it failed or was stopped
// (no file is kept); a machine that gives nothing to measure keeps the file that says why.
bool runs_pair_transfers(const Trace& trace, const std::string& path, int limit_s, std::string* error);
