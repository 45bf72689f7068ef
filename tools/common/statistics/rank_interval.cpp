#include "rank_interval.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace {

// 2 P(U <= u) for u = 0 .. ka kb / 2, U the count of pairs in which a's run is above b's when
// every order of the pooled runs is equally likely. By the pooled runs' largest: it is one of
// a's with chance i / (i + j), and then above all j of b's. Truncated at the middle, which
// is all that the lower tail needs of each entry. It keeps kb + 1 rows of the middle's
// length, so the fewer runs go to kb.
std::vector<double> exact_tails(size_t ka, size_t kb) {
  const size_t top = ka * kb / 2;
  std::vector<std::vector<double>> row(kb + 1, std::vector<double>(top + 1, 0)), next = row;
  for (std::vector<double>& p : row) p[0] = 1;  // no runs of a: U = 0
  for (size_t i = 1; i <= ka; ++i) {
    next[0].assign(top + 1, 0);
    next[0][0] = 1;
    for (size_t j = 1; j <= kb; ++j) {
      const double up = static_cast<double>(i) / static_cast<double>(i + j), left = 1 - up;
      std::vector<double>& p = next[j];
      const std::vector<double>& above = row[j];
      const std::vector<double>& beside = next[j - 1];
      for (size_t u = 0; u <= top; ++u) p[u] = left * beside[u] + (u >= j ? up * above[u - j] : 0);
    }
    row.swap(next);
  }
  std::vector<double> tails(top + 1);
  double below = 0;
  for (size_t u = 0; u <= top; ++u) tails[u] = 2 * (below += row[kb][u]);
  return tails;
}

// The exact tails by their counts, worked out once: a report asks for the same few pairs of
// counts at every look. U has the same distribution either way round, and the fewer runs
// second keep the table small: 1 run against 10000 takes 2 rows, not 10001.
const std::vector<double>& tails_of(size_t ka, size_t kb) {
  static std::mutex guard;
  static std::map<std::pair<size_t, size_t>, std::vector<double>> known;
  const std::pair<size_t, size_t> key{std::max(ka, kb), std::min(ka, kb)};
  std::lock_guard<std::mutex> hold(guard);
  auto found = known.find(key);
  if (found == known.end()) found = known.emplace(key, exact_tails(key.first, key.second)).first;
  return found->second;
}

// Beyond the exact pairs: U about its mean ka kb / 2 with variance ka kb (ka + kb + 1) / 12,
// and half a step of continuity.
double normal_size(size_t ka, size_t kb, size_t depth) {
  const double pairs = static_cast<double>(ka) * static_cast<double>(kb);
  const double sigma = std::sqrt(pairs * static_cast<double>(ka + kb + 1) / 12);
  const double distance = pairs / 2 - (static_cast<double>(depth) - 0.5);
  return std::min(1.0, std::erfc(distance / (sigma * std::sqrt(2.0))));
}

// Sizes are compared against budgets such as 0.1 / 10 that the exact sizes meet exactly
// (2 / 20 against 0.1): a share of rounding is allowed.
bool within(double size, double budget) { return size <= budget * (1 + 1e-12); }

}  // namespace

double binomial(int64_t n, int64_t k) {
  if (k < 0 || k > n) return 0;
  k = std::min(k, n - k);
  double c = 1;
  for (int64_t i = 1; i <= k; ++i) c = c * static_cast<double>(n - k + i) / static_cast<double>(i);
  return c;
}

double interval_size(size_t ka, size_t kb, size_t depth) {
  if (depth == 0 || ka == 0 || kb == 0) return 0;
  // The widest interval misses only where every pair lies on one side: 2 of C(ka + kb, ka)
  // orders. Asked for every count a scan of run counts tries, so without the tables.
  if (depth == 1) return std::min(1.0, 2 / binomial(static_cast<int64_t>(ka + kb), static_cast<int64_t>(ka)));
  if (ka * kb > interval_exact_pairs) return normal_size(ka, kb, depth);
  const std::vector<double>& tails = tails_of(ka, kb);
  return depth - 1 < tails.size() ? std::min(1.0, tails[depth - 1]) : 1;
}

size_t interval_depth(size_t ka, size_t kb, double budget, double* size) {
  *size = 0;
  if (ka == 0 || kb == 0) return 0;
  const size_t deepest = (ka * kb + 1) / 2;
  size_t depth = 0;
  if (ka * kb <= interval_exact_pairs) {
    const std::vector<double>& tails = tails_of(ka, kb);
    // The tails rise: the depth is how many of them are within the budget.
    while (depth < deepest && depth < tails.size() && within(tails[depth], budget)) ++depth;
  } else {
    while (depth < deepest && within(interval_size(ka, kb, depth + 1), budget)) ++depth;
  }
  *size = interval_size(ka, kb, depth);
  return depth;
}

RatioInterval ratio_interval(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t depth,
                             bool with_estimate) {
  std::vector<double> ratios;
  ratios.reserve(a.size() * b.size());
  for (int64_t x : a)
    for (int64_t y : b) ratios.push_back(static_cast<double>(x) / static_cast<double>(y));
  const size_t n = ratios.size();
  auto nth = [&](size_t i) {
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(i), ratios.end());
    return ratios[i];
  };
  RatioInterval interval;
  if (with_estimate) interval.estimate = n % 2 == 1 ? nth(n / 2) : std::sqrt(nth(n / 2 - 1) * nth(n / 2));
  if (depth == 0) {
    interval.high = std::numeric_limits<double>::infinity();
    return interval;
  }
  interval.low = nth(depth - 1);
  interval.high = nth(n - depth);
  return interval;
}
