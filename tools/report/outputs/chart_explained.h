// The chart's third panel: cores busy and work per iteration against threads, from the
// traced runs of the shared state, per runtime and pass, on log scales.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"

struct ExplainedCurve {
  size_t pass;  // the pass's place in the series, for its colour and point
  size_t variant;
};

// Every shared pass and present variant with some traced cell, in that order.
std::vector<ExplainedCurve> explained_curves(const ReportModel& model);

// A curve's figures at one thread count.
struct ExplainedPoint {
  int32_t threads = 0;
  double busy = 0, work = 0;  // 0: not traced there, or no work figure
};

// The curve's points, one per place of the thread list, fewest threads first.
std::vector<ExplainedPoint> explained_points(const ReportModel& model, const ExplainedCurve& curve);

// One data block per curve; rows by threads: threads, cores busy, work per iteration (NaN
// where not traced, or no work figure).
std::string explained_chart_data(const ReportModel& model, const std::vector<ExplainedCurve>& curves);

// The panel's gnuplot commands for the blocks from first_index of the data file (quoted).
std::string explained_chart_panel(const ReportModel& model, const std::string& data, size_t first_index,
                                  const std::vector<ExplainedCurve>& curves);
