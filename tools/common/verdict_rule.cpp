#include "verdict_rule.h"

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

bool p_within(double tail, double total, size_t r) { return tail * verdict_odds * static_cast<double>(r) <= total; }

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

using RunCounts = std::pair<size_t, size_t>;

// The family's bar for m comparisons with these run counts (each distinct pair of counts
// with how many comparisons have it): the smallest k for which at most k of them can reach
// 1 / (verdict_odds x k); the family is those that can. *reach gets, per pair, the largest r
// up to m at which it reaches 1 / (verdict_odds x r). A report compares few distinct pairs
// however many cells it has, so this costs the pairs, not the cells.
size_t family_bar(const std::map<RunCounts, size_t>& pairs, size_t m, std::map<RunCounts, size_t>* reach) {
  std::map<size_t, size_t> how_many;  // reach value -> comparisons with it
  for (const auto& [counts, count] : pairs) {
    size_t r = rank_reach(counts.first, counts.second, m);
    (*reach)[counts] = r;
    how_many[r] += count;
  }
  // reaching(k): how many reach 1 / (verdict_odds x k); constant between two reach values.
  size_t reaching = m, k = 1;
  auto next = how_many.begin();
  while (k <= m) {
    while (next != how_many.end() && next->first < k) reaching -= (next++)->second;
    if (reaching <= k) break;
    const size_t change = next == how_many.end() ? m + 1 : next->first + 1;
    if (reaching < change) {  // reaching > k: the first k' >= k with reaching <= k' is reaching itself
      k = reaching;
      break;
    }
    k = change;
  }
  return k;
}

// The family of comparisons with these run counts, chosen by family_bar. Left out, a
// comparison is never called, so the counts alone (not the rates) choose the family and the
// bar holds.
std::vector<bool> family_pick(const std::vector<RunCounts>& counts) {
  std::map<RunCounts, size_t> pairs, reach;
  for (const RunCounts& c : counts) ++pairs[c];
  const size_t k = family_bar(pairs, counts.size(), &reach);
  std::vector<bool> in(counts.size(), false);
  for (size_t i = 0; i < counts.size(); ++i) in[i] = reach[counts[i]] >= k;
  return in;
}

// How many comparisons family_pick would take.
size_t family_size(const std::map<RunCounts, size_t>& pairs, size_t m) {
  std::map<RunCounts, size_t> reach;
  const size_t k = family_bar(pairs, m, &reach);
  size_t size = 0;
  for (const auto& [counts, count] : pairs)
    if (reach[counts] >= k) size += count;
  return size;
}

size_t true_count(const std::vector<bool>& flags) {
  return static_cast<size_t>(std::count(flags.begin(), flags.end(), true));
}

}  // namespace

double binomial(int64_t n, int64_t k) {
  if (k < 0 || k > n) return 0;
  k = std::min(k, n - k);
  double c = 1;
  for (int64_t i = 1; i <= k; ++i) c = c * static_cast<double>(n - k + i) / static_cast<double>(i);
  return c;
}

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

VerdictFamily verdicts_decide(std::vector<Comparison>& comparisons) {
  VerdictFamily family;
  std::vector<std::vector<int64_t>> a(comparisons.size()), b(comparisons.size());
  std::vector<std::pair<size_t, size_t>> counts(comparisons.size(), {0, 0});
  for (size_t i = 0; i < comparisons.size(); ++i) {
    Comparison& c = comparisons[i];
    a[i] = stats_measured(c.a, c.n);
    b[i] = stats_measured(c.b, c.n);
    c.tested = stats_median(a[i]) > 0 && stats_median(b[i]) > 0;
    c.counted = false;
    c.p = 1;
    c.verdict = VERDICT_NONE;
    if (c.tested) counts[i] = {a[i].size(), b[i].size()};
    family.tested += c.tested ? 1 : 0;
  }

  std::vector<bool> in = family_pick(counts);
  size_t r = true_count(in);
  family.counted = r;
  std::vector<RankTest> tests(comparisons.size());
  std::vector<size_t> order;
  for (size_t i = 0; i < comparisons.size(); ++i) {
    comparisons[i].counted = in[i];
    if (!in[i]) continue;
    tests[i] = rank_test(a[i], b[i], r);
    comparisons[i].p = tests[i].tail / tests[i].total;
    // Nothing differing anywhere, any verdict needs some p within the first step's bar.
    family.chance += tests[i].size[r - 1];
    order.push_back(i);
  }

  // Holm's step-down.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return comparisons[x].p < comparisons[y].p; });
  for (size_t step = 0; step < order.size(); ++step) {
    size_t i = order[step];
    if (!p_within(tests[i].tail, tests[i].total, r - step)) break;
    Comparison& c = comparisons[i];
    double ma = stats_median(a[i]), mb = stats_median(b[i]);
    double grown = 100 + c.min_change_percent, shrunk = 100 - c.min_change_percent;
    if (tests[i].direction > 0 && ma > mb && 100 * ma >= grown * mb) c.verdict = VERDICT_FASTER;
    if (tests[i].direction < 0 && ma < mb && 100 * ma <= shrunk * mb) c.verdict = VERDICT_SLOWER;
  }

  if (r == 0 && family.tested > 0) {
    // The smallest K of each driver whose family is not empty. 20 x tested - 1 always is, since
    // even one run of b against K gives a least p of 2 / (K + 1); a scan so long stops at
    // runs_scan_limit.
    size_t last = std::min<size_t>(runs_scan_limit, size_t{verdict_odds} * 2 * family.tested);
    // The comparisons by what K changes of them: untested ones stay out, a fixed b keeps its count.
    size_t untested = 0;
    std::map<size_t, size_t> fixed_b;  // b's count -> comparisons
    size_t free_b = 0;
    for (size_t i = 0; i < comparisons.size(); ++i) {
      if (!comparisons[i].tested)
        ++untested;
      else if (comparisons[i].b_fixed)
        ++fixed_b[counts[i].second];
      else
        ++free_b;
    }
    for (size_t k = 1; k <= last; ++k) {
      std::map<RunCounts, size_t> would;
      if (untested > 0) would[{0, 0}] += untested;
      if (free_b > 0) would[{k, k}] += free_b;
      for (const auto& [kb, count] : fixed_b) would[{k, kb}] += count;
      size_t size = family_size(would, comparisons.size());
      if (size == 0) continue;
      family.runs_needed = static_cast<int>(k);
      family.cells_needed = size;
      break;
    }
  }
  return family;
}
