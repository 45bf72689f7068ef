#include "ratio_rule.h"

#include <algorithm>
#include <limits>

#include "deciding_runs.h"
#include "rank_interval.h"
#include "round_interval.h"

namespace {

constexpr double whole_error = 1.0 / ratio_odds;

// The runs of a cell that a look at k runs of each driver reads, failed runs left out; none
// in a pass of 0 iterations, whose rates of 0 are measured but have no ratio.
std::vector<int64_t> look_runs(const std::vector<int64_t>& rates, int32_t n, size_t k) {
  std::vector<int64_t> runs;
  if (n == 0) return runs;
  for (size_t i = 0; i < std::min(k, rates.size()); ++i)
    if (rates[i] > 0) runs.push_back(rates[i]);
  return runs;
}

// The share of a look's budget each cell of its family gets, from every cell's widest
// bounded interval's size (infinity where a side has no run): the family is the cells
// whose widest interval fits budget / k for the smallest k at which at most k of them do,
// so that cells which cannot be bounded here leave the budget to the others, and they
// share it all. 0 when no cell fits; *bar gets budget / k (a cell is in the family when its
// widest size is at most that), *members how many are.
double family_share(std::vector<double> widest, double budget, double* bar, size_t* members) {
  std::sort(widest.begin(), widest.end());
  *members = 0;
  *bar = 0;
  for (size_t k = 1; k <= widest.size(); ++k) {
    const double fits = budget / static_cast<double>(k) * (1 + 1e-12);
    const size_t fit = static_cast<size_t>(std::upper_bound(widest.begin(), widest.end(), fits) - widest.begin());
    if (fit > k) continue;
    *members = fit;
    *bar = fits;
    return fit == 0 ? 0 : budget / static_cast<double>(fit);
  }
  return 0;
}

double widest_size(size_t ka, size_t kb) {
  return ka == 0 || kb == 0 ? std::numeric_limits<double>::infinity() : interval_size(ka, kb, 1);
}

// The kept rounds of each cell in rounds at a look of k, into (*a)[i] and (*b)[i], and the
// correlation the rounds rule uses for each (0 for the others), pooled over those cells.
std::vector<double> rounds_read(const std::vector<RatioCell>& cells, size_t k, std::vector<std::vector<int64_t>>* a,
                                std::vector<std::vector<int64_t>>* b) {
  std::vector<RoundCorrelation> own;
  std::vector<size_t> where;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i].in_rounds) continue;
    RoundPairs pairs = cells[i].n == 0 ? RoundPairs{} : round_pairs(cells[i].a, cells[i].b, k);
    own.push_back(round_correlation(pairs));
    where.push_back(i);
    (*a)[i] = std::move(pairs.a);
    (*b)[i] = std::move(pairs.b);
  }
  std::vector<double> r(cells.size(), 0);
  const std::vector<double> pooled = round_correlations_pooled(own);
  for (size_t j = 0; j < where.size(); ++j) r[where[j]] = pooled[j];
  return r;
}

// The runs a look at k would read of a cell that has fewer: one that left the rounds once a
// look decided it. The split counts them as run, so that the cell keeps the share it would
// have had and none of it passes to the cells still open.
size_t runs_gone(const RatioCell& cell, size_t k) {
  const size_t had = std::max(cell.a.size(), cell.b.size());
  return !cell.left_rounds || cell.b_fixed || had >= k ? 0 : k - had;
}

Answer answer_of(const RatioCell& cell, int margin_percent) {
  if (!cell.tested) return ANSWER_NOTHING;
  const double low = cell.low * 100, high = cell.high * 100;
  // Inside the margin first: a difference that the runs show but that is smaller than the
  // margin is one the reader asked to count as the same.
  if (low >= 100 - margin_percent && high <= 100 + margin_percent) return ANSWER_SAME;
  if (cell.low > 1 && low >= 100 + cell.min_change_percent) return ANSWER_FASTER;
  if (cell.high < 1 && high <= 100 - cell.min_change_percent) return ANSWER_SLOWER;
  return ANSWER_OPEN;
}

// The fewest runs of each driver, up to runs_scan_limit, at which a series of one look
// would bound some cell: tested cells get k runs on each side but for a fixed b, which keeps
// its count.
void runs_needed(const std::vector<RatioCell>& cells, RatioFamily* family) {
  std::vector<size_t> fixed_b;  // b's measured count of each tested cell with a fixed b; 0 for a free one
  for (const RatioCell& cell : cells)
    if (cell.tested) fixed_b.push_back(cell.b_fixed ? look_runs(cell.b, cell.n, cell.b.size()).size() : 0);
  for (size_t k = 1; k <= runs_scan_limit; ++k) {
    std::vector<double> widest;
    for (size_t kb : fixed_b) widest.push_back(widest_size(k, kb == 0 ? k : kb));
    size_t members = 0;
    double bar = 0;
    family_share(widest, whole_error, &bar, &members);
    if (members == 0) continue;
    family->runs_needed = static_cast<int>(k);
    family->cells_needed = members;
    return;
  }
}

}  // namespace

RatioFamily ratios_decide(std::vector<RatioCell>& cells, const LookPlan& plan, int runs) {
  RatioFamily family;
  family.runs = runs;
  family.looks_planned = plan.looks.size();
  const size_t k_runs = static_cast<size_t>(std::max(runs, 0));
  for (RatioCell& cell : cells) {
    cell.tested = cell.in_rounds ? cell.n != 0 && !round_pairs(cell.a, cell.b, k_runs).a.empty()
                                 : !look_runs(cell.a, cell.n, k_runs).empty() &&
                                       !look_runs(cell.b, cell.n, cell.b_fixed ? cell.b.size() : k_runs).empty();
    cell.low = 0;
    cell.high = std::numeric_limits<double>::infinity();
    cell.estimate = 0;
    cell.decided_at = 0;
    cell.answer = cell.tested ? ANSWER_OPEN : ANSWER_NOTHING;
    family.tested += cell.tested ? 1 : 0;
  }

  const double share = plan.looks.empty() ? 0 : whole_error / static_cast<double>(plan.looks.size());
  double carried = 0, spent = 0;
  std::vector<bool> bounded(cells.size(), false);
  std::vector<std::vector<int64_t>> a(cells.size()), b(cells.size());
  for (int look : plan.looks) {
    if (look > runs) break;
    ++family.looks_taken;
    family.last_look = look;
    const size_t k = static_cast<size_t>(look);
    std::vector<double> widest(cells.size());
    const std::vector<double> r = rounds_read(cells, k, &a, &b);
    for (size_t i = 0; i < cells.size(); ++i) {
      const RatioCell& cell = cells[i];
      const size_t gone = runs_gone(cell, k);
      if (!cell.in_rounds) {
        a[i] = look_runs(cell.a, cell.n, k);
        b[i] = look_runs(cell.b, cell.n, cell.b_fixed ? cell.b.size() : k);
      }
      widest[i] = !cell.tested     ? std::numeric_limits<double>::infinity()
                  : cell.in_rounds ? (a[i].empty() ? std::numeric_limits<double>::infinity()
                                                   : round_size(a[i].size() + gone, r[i], 1))
                                   : widest_size(a[i].size() + gone, b[i].size() + gone);
    }
    const double budget = share + carried;
    size_t members = 0;
    double bar = 0;
    const double each = family_share(widest, budget, &bar, &members);
    double spent_here = 0;
    for (size_t i = 0; i < cells.size() && members > 0; ++i) {
      RatioCell& cell = cells[i];
      // By the bar, not the share: a cell beyond the bar may fit the larger share, but the
      // share is the budget over the members alone.
      if (widest[i] > bar) continue;
      double size = 0;
      const size_t depth = cell.in_rounds ? round_depth(a[i].size(), r[i], each, &size)
                                          : interval_depth(a[i].size(), b[i].size(), each, &size);
      // A cell that left the rounds spends its whole share, whatever its runs use of it.
      const bool left = runs_gone(cell, k) > 0;
      if (left) spent_here += each;
      if (depth == 0) continue;
      if (!left) spent_here += size;
      bounded[i] = true;
      const RatioInterval interval = ratio_interval(a[i], b[i], depth, false);
      const double low = std::max(cell.low, interval.low), high = std::min(cell.high, interval.high);
      // Disjoint, some look missed its factor: the latest interval stands.
      cell.low = low <= high ? low : interval.low;
      cell.high = low <= high ? high : interval.high;
      cell.answer = answer_of(cell, plan.margin_percent);
      if (cell.decided_at == 0 &&
          (cell.answer == ANSWER_SAME || cell.answer == ANSWER_FASTER || cell.answer == ANSWER_SLOWER))
        cell.decided_at = look;
    }
    spent += spent_here;
    carried = budget - spent_here;
  }

  const size_t estimate_runs = family.looks_taken > 0 ? static_cast<size_t>(family.last_look) : k_runs;
  std::vector<std::vector<int64_t>> kept_a(cells.size()), kept_b(cells.size());
  const std::vector<double> r_last = rounds_read(cells, estimate_runs, &kept_a, &kept_b);
  for (size_t i = 0; i < cells.size(); ++i) {
    RatioCell& cell = cells[i];
    if (!cell.tested) continue;
    const RoundPairs kept = round_pairs(cell.a, cell.b, estimate_runs);
    const std::vector<int64_t> ea = cell.in_rounds ? kept.a : look_runs(cell.a, cell.n, estimate_runs);
    const std::vector<int64_t> eb =
        cell.in_rounds ? kept.b : look_runs(cell.b, cell.n, cell.b_fixed ? cell.b.size() : estimate_runs);
    if (!ea.empty() && !eb.empty()) cell.estimate = ratio_interval(ea, eb, 0).estimate;
    kept_a[i] = ea;
    kept_b[i] = eb;
    family.bounded += bounded[i] ? 1 : 0;
    family.open += cell.answer == ANSWER_OPEN ? 1 : 0;
    family.same += cell.answer == ANSWER_SAME ? 1 : 0;
    family.different += cell.answer == ANSWER_FASTER || cell.answer == ANSWER_SLOWER ? 1 : 0;
  }
  // What would decide the open cells: a new series of them alone, its error over them.
  for (size_t i = 0; i < cells.size(); ++i) {
    RatioCell& cell = cells[i];
    cell.deciding = {};
    if (cell.answer != ANSWER_OPEN || kept_a[i].empty() || kept_b[i].empty()) continue;
    cell.deciding = deciding_runs(kept_a[i], kept_b[i], cell.in_rounds, r_last[i], cell.b_fixed, cell.estimate,
                                  cell.min_change_percent, plan.margin_percent, family.open);
  }
  family.chance = family.looks_taken == family.looks_planned ? spent : whole_error;
  if (family.bounded == 0 && family.tested > 0) runs_needed(cells, &family);
  return family;
}
