// What the chart draws, read from the model once for every way of drawing it (gnuplot's data and
// script beside the report, the SVG panels in the page): the curves of each state, their points,
// the machine's ceiling, and the axes' ranges.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "report_model.h"

struct ChartPoint {
  double median = 0, min = 0, max = 0, speedup = 0;  // 0: nothing measured
};

// A line of a state's panel: a pass and a variant.
struct ChartCurve {
  size_t pass, variant;
};

// The point of a state's pass and variant at a place.
ChartPoint chart_point(const ReportModel& model, const StateModel& state, size_t pass, size_t variant, size_t slot);

// The build before's point beside the shared state's at a place: its cell of the same key.
ChartPoint chart_before_point(const ReportModel& model, size_t pass, size_t variant, size_t slot);

// The curves of a state in data block order: every pass, every present variant, each with some
// point to draw.
std::vector<ChartCurve> chart_curves(const ReportModel& model, const StateModel& state);

// True when some parallel run (threads > 0) of the shared state measured a rate.
bool chart_has_points(const ReportModel& model);

// The ceiling's speedup at a place of a private pass (the same on every variant's cell); 0
// where it has none.
double chart_ceiling_point(const ReportModel& model, size_t pass, size_t slot);

// The private passes with a ceiling to draw, in order.
std::vector<size_t> chart_ceiling_curves(const ReportModel& model);

// The thread counts above 0 of both states: the private series may run counts of its own.
std::set<int32_t> chart_thread_ticks(const ReportModel& model);

// The speedup axis of both states: the measured speedups (the ceiling's among them) and 1, with
// room above and below; the ideal diagonal leaves the top rather than squeezing the measured
// curves together.
void chart_speedup_range(const ReportModel& model, double* low, double* high);
