// The machine's line transfers between its cores, measured by tv2transfers (beside tv2runs)
// just before and just after the traced runs, so that the traces are read against what the
// cores cost around them; both matrices are kept in runs/ (run_names.h).
#pragma once

#include <cstdio>
#include <string>

enum TransfersKept {
  TRANSFERS_KEPT_MEASURED,
  TRANSFERS_KEPT_UNMEASURED,  // the machine gave nothing to measure; the file kept says why
  TRANSFERS_KEPT_FAILED,      // named on err; no file is kept
  TRANSFERS_KEPT_STOPPED,     // a stop signal came while it ran; no file is kept
};

// One measurement under a heading, when ("before" or "after") the traced runs, into runs/name.
// Past limit_s seconds (when not 0) it is stopped and failed.
TransfersKept runs_transfers(const std::string& when, const std::string& name, int limit_s, std::FILE* out,
                             std::FILE* err);
