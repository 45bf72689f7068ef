// The one-way transfer of a written cache line from one CPU to another: two threads, each
// pinned to one of them, pass a counter back and forth on a line of its own; each step is a
// store on one side that the other side's load must fetch, so a round trip is two transfers
// of the line, one each way.
#pragma once

#include <string>

enum PairStatus {
  PAIR_STATUS_MEASURED,
  PAIR_STATUS_UNPINNED,  // a thread could not be pinned to its CPU; *error says which and why
  PAIR_STATUS_STOPPED,   // a stop signal came (stop_signals.h) before the last batch
};

// Times round_trips round trips (in batches, after a warm-up) with the first step a store on
// from, and gives *ns, the median batch's time per round trip halved: the one-way time.
PairStatus transfer_pair_measure(int from, int to, int round_trips, double* ns, std::string* error);
