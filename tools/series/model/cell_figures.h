// What the runs of a cell measured, computed once from its rates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "series_stats.h"

// What the runs of a cell measured (series_stats.h): a rate of 0 is a failed run, but in a pass
// of 0 iterations.
struct CellFigures {
  std::vector<int64_t> measured;  // the rates of the runs that measured something
  size_t failed = 0;
  double median = 0;  // 0 when none measured
  RateRange range;
  bool noisy = false;  // more than one measured, the fastest over 25% above the slowest
};

// The cell figures of a cell's rates in a pass of n iterations.
CellFigures cell_figures(const std::vector<int64_t>& rates, int32_t n);
