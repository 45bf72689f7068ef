// The traced runs of a series summed per cell (time_explained.h), as the figures of "where the
// time goes": computed once from the kept traces, found in log time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report_input.h"
#include "time_explained.h"

struct TracedCell {
  std::string state;    // state_shared or state_private
  std::string variant;  // a variant's name
  int32_t n = 0;
  int32_t threads = 0;
  int occurrence = 0;  // as the cell's: runs of the same state, variant, n and threads before it
  Explained figures;
  int seq_rounds = 0;  // traced runs of the sequential program behind the work figures
  // Of those runs' loop time, the share the loop waited for a core: (wall - CPU) / wall.
  double seq_waiting_share = 0;
};

// In the order of state, variant, n, threads and occurrence.
struct TracedSet {
  std::vector<TracedCell> cells;
};

// The figures of every traced cell; the traces must be usable (traces_read.h checked them).
// A cell's figures are its own traces'; the sequential program's traces of the state and n, of
// every pass with that n, give the work figures of them all.
TracedSet traced_cells(const std::vector<TracedRunInput>& traces);

// The cell's figures, or null when it was not traced.
const TracedCell* traced_find(const TracedSet& set, const std::string& state, const std::string& variant, int32_t n,
                              int32_t threads, int occurrence = 0);
