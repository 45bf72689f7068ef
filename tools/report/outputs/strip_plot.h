// A cell's runs as points: every run of each runtime at one place, on one axis, so that a reader
// sees the spread of each and whether the two overlap, which is what a verdict stands on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StripRow {
  std::string name;            // "tm1"
  std::vector<int64_t> rates;  // the runs that measured something
  double median = 0;
  size_t failed = 0;  // runs left out
};

// An inline SVG picture, one row per runtime, on a log axis from the slowest run of all rows to
// the fastest, whose two rates label its ends; each point says its run and rate on hover. ""
// when no row has a rate above 0 to draw.
std::string strip_plot(const std::vector<StripRow>& rows);
