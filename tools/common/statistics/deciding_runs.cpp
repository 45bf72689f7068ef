#include "deciding_runs.h"

#include <algorithm>
#include <cmath>

#include "rank_interval.h"
#include "round_interval.h"

double normal_upper_quantile(double upper) {
  double low = -40, high = 40;
  for (int step = 0; step < 200 && high - low > 1e-12; ++step) {
    const double z = (low + high) / 2;
    (std::erfc(z / std::sqrt(2.0)) / 2 > upper ? low : high) = z;
  }
  return (low + high) / 2;
}

namespace {

// The variance of the count of pairs above the factor for ka runs against kb: the rounds
// rule's (round_variance, r at most its cap) or two samples'.
double count_variance(double ka, double kb, bool in_rounds, double r) {
  if (in_rounds) return round_variance(static_cast<size_t>(ka), std::min(r, round_correlation_cap));
  return ka * kb * (ka + kb + 1) / 12;
}

}  // namespace

DecidingRuns deciding_runs(const std::vector<int64_t>& a, const std::vector<int64_t>& b, bool in_rounds, double r,
                           bool b_fixed, double estimate, int min_change_percent, int margin_percent, size_t cells) {
  DecidingRuns deciding;
  if (a.empty() || b.empty() || estimate <= 0 || cells == 0) return deciding;
  const double budget = 1.0 / ratio_odds / static_cast<double>(cells);
  const double ka = static_cast<double>(a.size()), kb = static_cast<double>(b.size());

  // How densely the pairwise log-ratios lie about the estimate, from the interval one spread
  // of the count wide on either side (as the standard error of the estimate is read from
  // its ranks): so many pairs from the middle over so wide a half-width.
  const double middle = ka * kb / 2, spread_now = std::sqrt(count_variance(ka, kb, in_rounds, r));
  const size_t depth = static_cast<size_t>(std::max(1.0, std::floor(middle - 2 * spread_now) + 1));
  const double from_middle = middle - static_cast<double>(depth - 1);
  if (from_middle <= 0) return deciding;
  const RatioInterval one = ratio_interval(a, b, depth, false);
  const double spanned = std::log(one.high / one.low) / 2;
  const double density = spanned > 0 ? from_middle / (ka * kb * spanned) : 0;

  if (density == 0) {  // every pairwise ratio alike: one run more
    deciding.runs = static_cast<int>(ka) + 1;
    deciding.answer = ANSWER_SAME;
    return deciding;
  }

  // At k runs of each driver (b's own runs when they are a fixed baseline) the count's spread
  // is the root of its variance; in log terms over the density, that is the spread s of the
  // interval's centre about the ratio, taken as the estimate, and the half-width is z_budget
  // of them. The cell is decided where the centre lies within the margin by a half-width,
  // or beyond 1 and the least change by one.
  const double centre = std::log(estimate), z = normal_upper_quantile(budget / 2);
  const double least = std::log(1 + min_change_percent / 100.0);
  const double up = std::log(1 + margin_percent / 100.0), down = std::log(1 - margin_percent / 100.0);
  for (size_t k = a.size() + 1; k <= runs_scan_limit; ++k) {
    const double ks = static_cast<double>(k), kbs = b_fixed ? kb : ks;
    const double s = std::sqrt(count_variance(ks, kbs, in_rounds, r)) / (ks * kbs * density), half = z * s;
    const auto below = [&](double x) { return std::erfc((centre - x) / (s * std::sqrt(2.0))) / 2; };
    // Within the margin (the same wins where both hold), faster, slower.
    const double same = std::max(0.0, below(up - half) - below(down + half));
    const double faster = 1 - below(std::max(least + half, up - half > down + half ? up - half : least + half));
    const double slower = below(std::min(-least - half, up - half > down + half ? down + half : -least - half));
    if (same + faster + slower < deciding_share) continue;
    deciding.runs = static_cast<int>(k);
    deciding.answer = same >= std::max(faster, slower) ? ANSWER_SAME : faster >= slower ? ANSWER_FASTER : ANSWER_SLOWER;
    return deciding;
  }
  return deciding;
}

DecidingSeries deciding_series(const std::vector<RatioCell>& cells) {
  DecidingSeries series;
  for (const RatioCell& cell : cells) {
    if (cell.answer != ANSWER_OPEN) continue;
    ++series.open;
    if (cell.deciding.runs == 0) continue;
    ++series.decided;
    series.runs = std::max(series.runs, cell.deciding.runs);
  }
  return series;
}
