// The chart's third panel: cores busy and work per iteration against threads, from the
// traced runs of the shared state, per runtime and pass, on log scales.
#pragma once

#include <string>
#include <vector>

#include "series_cells.h"
#include "traced_cells.h"

struct ExplainedCurve {
  size_t pass;  // the pass's place in the series, for its colour and point
  int32_t n;
  std::string variant;
};

// Every pass and present variant with some traced cell of the shared state, in that order.
std::vector<ExplainedCurve> explained_curves(const Series& series, const std::vector<SeriesPass>& passes,
                                             const TracedSet& traced);

// One data block per curve; rows by threads: threads, cores busy, work per iteration (NaN
// where not traced, or no work figure).
std::string explained_chart_data(const std::vector<ExplainedCurve>& curves, const std::vector<int32_t>& threads,
                                 const TracedSet& traced);

// The panel's gnuplot commands for the blocks from first_index of the data file (quoted).
std::string explained_chart_panel(const std::string& data, size_t first_index,
                                  const std::vector<ExplainedCurve>& curves);
