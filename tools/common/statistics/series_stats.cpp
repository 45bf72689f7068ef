#include "series_stats.h"

#include <algorithm>

RateRange stats_range(const std::vector<int64_t>& values) {
  if (values.empty()) return {};
  auto [min, max] = std::minmax_element(values.begin(), values.end());
  return {*min, *max};
}

bool stats_noisy(const RateRange& range) {
  // 4 max > 5 min, that is 4 (max - min) > min, that is max - min > floor(min / 4): exact
  // at the edge, and nothing is multiplied, so no rate from 0 to 2^63 - 1 overflows.
  return range.max - range.min > range.min / 4;
}

std::vector<int64_t> stats_measured(const std::vector<int64_t>& rates, int32_t n) {
  if (n == 0) return rates;
  std::vector<int64_t> measured;
  for (int64_t rate : rates)
    if (rate != 0) measured.push_back(rate);
  return measured;
}

Spread stats_spread(std::vector<double> values) {
  Spread s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const auto half = static_cast<std::ptrdiff_t>(values.size() / 2);
  s.median = stats_median(values);
  s.min = values.front();
  s.max = values.back();
  s.lower = half == 0 ? values.front() : stats_median(std::vector<double>(values.begin(), values.begin() + half));
  s.upper = half == 0 ? values.back() : stats_median(std::vector<double>(values.end() - half, values.end()));
  return s;
}
