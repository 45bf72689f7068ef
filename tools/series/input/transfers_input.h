// The cores' line transfers a series measured around its traced runs (transfers_file.h), as
// read from its folder: neither, one or both of the matrices, each as measured or saying why
// the machine gave nothing to measure.
#pragma once

#include <map>
#include <ostream>
#include <string>

#include "transfers_file.h"

struct TransfersInput {
  bool has_before = false;  // runs/transfers.before.txt was read
  bool has_after = false;
  TransferMatrix before, after;
  // From runs/pairs/: the pair of cores of a 2-thread shared run, measured right after it, by
  // the file name of the run's trace.
  std::map<std::string, TransferMatrix> pairs;
};

// Reads both files of the series folder where they are, and every pair in runs/pairs/; a missing one is no fault (a
// series from before the matrices, or --traces 0). One that is there but cannot be read is named on err and left out:
// false, and the report goes on without it.
bool transfers_input(const std::string& series_dir, TransfersInput* input, std::ostream& err);
