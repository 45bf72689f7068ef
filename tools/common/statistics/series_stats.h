// The statistics of a series: what K runs of one cell say. When two cells differ is the
// ratio rule's (ratio_rule.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The middle value; for an even count, the mean of the two middle values. 0 when empty.
template <typename Value>
double stats_median(std::vector<Value> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return static_cast<double>(values[middle]);
  return (static_cast<double>(values[middle - 1]) + static_cast<double>(values[middle])) / 2;
}

// The median, the quartiles (the medians of the lower and the upper half, the middle value
// left out of both when the count is odd) and the extremes of timed runs; all 0 when empty.
struct Spread {
  double median = 0, lower = 0, upper = 0, min = 0, max = 0;
};
Spread stats_spread(std::vector<double> values);

struct RateRange {
  int64_t min = 0, max = 0;
};
// The smallest and largest value; {0, 0} when empty.
RateRange stats_range(const std::vector<int64_t>& values);

// More than 25% between the slowest and the fastest run: max > 1.25 x min.
bool stats_noisy(const RateRange& range);

// The rates of runs that measured something: a rate of 0 is a failed run, except in a pass
// of 0 iterations, where every run has rate 0 and that 0 is its measurement.
std::vector<int64_t> stats_measured(const std::vector<int64_t>& rates, int32_t n);
