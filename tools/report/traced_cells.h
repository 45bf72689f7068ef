// The traced runs of a series, kept apart from the timed ones in runs/traces/ (run_names.h,
// trace_file.h), as the figures of "where the time goes" per cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "series_cells.h"
#include "time_explained.h"

struct TracedCell {
  std::string state;    // state_shared or state_private
  std::string variant;  // "tm1", "tm2"
  int32_t n = 0;
  int32_t threads = 0;
  Explained figures;
  int seq_rounds = 0;  // traced runs of the sequential program behind the work figures
};

struct TracedSet {
  std::vector<TracedCell> cells;
};

struct TracedRead {
  std::vector<std::string> notes;   // files left out that are not traces
  std::vector<std::string> errors;  // traces that cannot be read or used, each by path and why
};

// Reads every trace in dir. A trace that cannot be read or used is an error naming it and
// why; the other traced runs of its cell still count.
TracedRead traced_read(const std::string& dir, TracedSet* set);

// The cell's figures, or null when it was not traced.
const TracedCell* traced_find(const TracedSet& set, const std::string& state, const std::string& variant, int32_t n,
                              int32_t threads);

// True when some traced cell is of the state.
bool traced_has_state(const TracedSet& set, const std::string& state);

// Gives every parallel cell that was traced its figures.
void cells_explain(const TracedSet& set, std::vector<CellRecord>* cells);
