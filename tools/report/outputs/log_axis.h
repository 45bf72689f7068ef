// A logarithmic axis of the page's pictures: values onto pixels, and the powers of ten it spans,
// for the runs of a cell (strip_plot.h) and the chart's panels (chart_svg.h).
#pragma once

#include <vector>

struct LogAxis {
  double low = 1, high = 10;             // the values at its two ends, both above 0
  double pixel_low = 0, pixel_high = 1;  // where they are drawn (pixel_low may be the larger)
};

// From low to high, widened at both ends by share of its span in log terms; a single value
// (low == high) gets ±10% around it first.
LogAxis log_axis_around(double low, double high, double share, double pixel_low, double pixel_high);

// From the power of ten at or below low to the one at or above high.
LogAxis log_axis_decades(double low, double high, double pixel_low, double pixel_high);

// Where the value is drawn.
double log_axis_at(const LogAxis& axis, double value);

// The powers of ten from the axis's low end to its high end, and for each the eight steps after
// it (2x to 9x) as *minor, within the axis.
std::vector<double> log_axis_powers(const LogAxis& axis, std::vector<double>* minor);
