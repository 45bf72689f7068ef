#include "rank_test.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct PooledRun {
  int64_t rate;
  bool in_a;
};

// The runs of both sides in rate order.
std::vector<PooledRun> pooled_runs(const std::vector<int64_t>& a, const std::vector<int64_t>& b) {
  std::vector<PooledRun> pooled;
  for (int64_t rate : a) pooled.push_back({rate, true});
  for (int64_t rate : b) pooled.push_back({rate, false});
  std::sort(pooled.begin(), pooled.end(), [](const PooledRun& x, const PooledRun& y) { return x.rate < y.rate; });
  return pooled;
}

// A group of equal rates in the pooled order: how many runs, how many of them a's, and how
// many runs of either side come before it.
struct TieGroup {
  size_t size, in_a, before, a_before;
};

std::vector<TieGroup> tie_groups(const std::vector<PooledRun>& pooled) {
  std::vector<TieGroup> groups;
  size_t a_before = 0;
  for (size_t start = 0; start < pooled.size();) {
    size_t end = start, in_a = 0;
    while (end < pooled.size() && pooled[end].rate == pooled[start].rate) in_a += pooled[end++].in_a ? 1 : 0;
    groups.push_back({end - start, in_a, start, a_before});
    a_before += in_a;
    start = end;
  }
  return groups;
}

// The statistic, doubled to stay whole with ties: for every run of a, 2 per run of b below it
// and 1 per run of b equal to it. Its mean over all splits is ka kb; it runs from 0 to 2 ka kb.
int64_t rank_statistic(const std::vector<TieGroup>& groups) {
  int64_t statistic = 0;
  for (const TieGroup& g : groups)
    statistic += static_cast<int64_t>(g.in_a * (2 * (g.before - g.a_before) + g.size - g.in_a));
  return statistic;
}

// Counts the splits of the pooled runs by the statistic, group by group: taking x of a group's
// t equal runs for a, with bb runs of b below them, adds x (2 bb + t - x) in C(t, x) ways.
std::vector<double> rank_counts(const std::vector<TieGroup>& groups, size_t ka, size_t kb) {
  size_t top = 2 * ka * kb;
  size_t width = top + 1;
  std::vector<double> counts((ka + 1) * width, 0), next;
  counts[0] = 1;
  for (const TieGroup& g : groups) {
    size_t t = g.size;
    next.assign(counts.size(), 0);
    for (size_t j = 0; j <= std::min(ka, g.before); ++j) {
      size_t bb = g.before - j;
      if (bb > kb) continue;
      for (size_t x = 0; x <= std::min(t, ka - j); ++x) {
        if (t - x > kb - bb) continue;
        double ways = binomial(static_cast<int64_t>(t), static_cast<int64_t>(x));
        size_t add = x * (2 * bb + t - x);
        const double* from = &counts[j * width];
        double* to = &next[(j + x) * width + add];
        for (size_t v = 0; v + add <= top; ++v)
          if (from[v] != 0) to[v] += from[v] * ways;
      }
    }
    counts.swap(next);
  }
  return std::vector<double>(counts.begin() + static_cast<std::ptrdiff_t>(ka * width), counts.end());
}

RankTest rank_test_exact(const std::vector<TieGroup>& groups, size_t ka, size_t kb, size_t sizes_up_to) {
  std::vector<double> counts = rank_counts(groups, ka, kb);
  int64_t middle = static_cast<int64_t>(ka * kb), observed = rank_statistic(groups);
  // Splits by their distance from the middle, and the splits at least that far out.
  size_t far = ka * kb;
  std::vector<double> at(far + 1, 0), out(far + 2, 0);
  for (size_t v = 0; v < counts.size(); ++v)
    at[static_cast<size_t>(std::llabs(static_cast<int64_t>(v) - middle))] += counts[v];
  for (size_t d = far + 1; d-- > 0;) out[d] = out[d + 1] + at[d];

  RankTest test;
  test.total = out[0];
  test.tail = out[static_cast<size_t>(std::llabs(observed - middle))];
  test.direction = observed > middle ? 1 : observed < middle ? -1 : 0;
  for (size_t r = 1; r <= sizes_up_to; ++r) {
    double reach = 0;
    for (size_t d = 0; d <= far; ++d)
      if (out[d] * verdict_odds * static_cast<double>(r) <= test.total) reach += at[d];
    test.size.push_back(reach / test.total);
  }
  return test;
}

// Beyond the exact limit: the same statistic against its normal approximation, with the
// variance's tie correction and a continuity correction of half a step.
RankTest rank_test_normal(const std::vector<TieGroup>& groups, size_t ka, size_t kb, size_t sizes_up_to) {
  double n = static_cast<double>(ka + kb), ties = 0;
  for (const TieGroup& g : groups) {
    double t = static_cast<double>(g.size);
    ties += t * t * t - t;
  }
  double middle = static_cast<double>(ka) * static_cast<double>(kb);
  double observed = static_cast<double>(rank_statistic(groups));
  double variance = 4 * middle / 12 * ((n + 1) - ties / (n * (n - 1)));
  RankTest test;
  test.direction = observed > middle ? 1 : observed < middle ? -1 : 0;
  double distance = std::max(0.0, std::fabs(observed - middle) - 1);
  test.tail = variance > 0 ? std::erfc(distance / std::sqrt(2 * variance)) : 1;
  test.total = 1;
  for (size_t r = 1; r <= sizes_up_to; ++r) test.size.push_back(1.0 / (verdict_odds * static_cast<double>(r)));
  return test;
}

// The largest r, up to cap, for which ka runs against kb can reach 1 / (verdict_odds x r): the
// most extreme split, 2 of C(ka + kb, ka), must. C grows at every step of its product, so it
// stops once past what cap needs.
size_t rank_reach(size_t ka, size_t kb, size_t cap) {
  if (ka == 0 || kb == 0 || cap == 0) return 0;
  size_t k = std::min(ka, kb), n = ka + kb;
  double need = 2.0 * verdict_odds * static_cast<double>(cap), c = 1;
  for (size_t i = 1; i <= k && c < need; ++i) c = c * static_cast<double>(n - k + i) / static_cast<double>(i);
  double r = std::floor(c / (2.0 * verdict_odds));
  return r >= static_cast<double>(cap) ? cap : static_cast<size_t>(r);
}

}  // namespace

bool rank_reachable(size_t ka, size_t kb, size_t r) { return r > 0 && rank_reach(ka, kb, r) >= r; }

RankTest rank_test(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t sizes_up_to) {
  if (a.empty() || b.empty()) {
    RankTest none;
    none.size.assign(sizes_up_to, 0);
    return none;
  }
  std::vector<TieGroup> groups = tie_groups(pooled_runs(a, b));
  if (a.size() + b.size() <= rank_exact_limit) return rank_test_exact(groups, a.size(), b.size(), sizes_up_to);
  return rank_test_normal(groups, a.size(), b.size(), sizes_up_to);
}
