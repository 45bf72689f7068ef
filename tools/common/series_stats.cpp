#include "series_stats.h"

#include <algorithm>

RateRange stats_range(const std::vector<int64_t>& values) {
  if (values.empty()) return {};
  auto [min, max] = std::minmax_element(values.begin(), values.end());
  return {*min, *max};
}

bool stats_noisy(const RateRange& range) {
  // In integers: 4 max > 5 min, exact at the edge; rates stay far below 2^61.
  return 4 * range.max > 5 * range.min;
}

std::vector<int64_t> stats_measured(const std::vector<int64_t>& rates, int32_t n) {
  if (n == 0) return rates;
  std::vector<int64_t> measured;
  for (int64_t rate : rates)
    if (rate != 0) measured.push_back(rate);
  return measured;
}
