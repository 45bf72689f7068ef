// The matrix of one-way line transfers between every ordered pair of a set of CPUs.
#pragma once

#include <string>
#include <vector>

#include "transfers_file.h"

// The CPUs the process may run on (sched_getaffinity), ascending; empty with *error when the
// affinity cannot be read.
std::vector<int> transfers_cpus_usable(std::string* error);

enum TransfersStatus {
  TRANSFERS_STATUS_MEASURED,
  TRANSFERS_STATUS_UNMEASURED,  // matrix->unmeasured says why: fewer than two CPUs, pinning refused
  TRANSFERS_STATUS_STOPPED,     // a stop signal came; nothing is measured
};

// Every ordered pair of cpus, round_trips round trips each, pair after pair (from, then to,
// ascending), into *matrix.
TransfersStatus transfers_measure(const std::vector<int>& cpus, int round_trips, TransferMatrix* matrix);
