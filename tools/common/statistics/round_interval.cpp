#include "round_interval.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rank_interval.h"

namespace {

constexpr double pi = std::numbers::pi;

// Ranks from 1, ties sharing their mean rank.
std::vector<double> ranks_of(const std::vector<int64_t>& values) {
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return values[x] < values[y]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    for (size_t m = i; m <= j; ++m) ranks[order[m]] = static_cast<double>(i + j) / 2 + 1;
    i = j + 1;
  }
  return ranks;
}

// The two-sample lower tail P(U <= c) of k against k, read between the whole counts around c.
double two_sample_tail(size_t k, double c) {
  if (c < 0) return 0;
  const double below = std::floor(c);
  const auto at = [&](double count) { return interval_size(k, k, static_cast<size_t>(count) + 1) / 2; };
  const double low = at(below);
  return below == c ? low : low + (c - below) * (at(below + 1) - low);
}

double normal_tail(double distance, double variance) { return std::erfc(distance / std::sqrt(2 * variance)) / 2; }

}  // namespace

RoundPairs round_pairs(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t k) {
  RoundPairs pairs;
  for (size_t i = 0; i < std::min({k, a.size(), b.size()}); ++i) {
    if (a[i] <= 0 || b[i] <= 0) continue;
    pairs.a.push_back(a[i]);
    pairs.b.push_back(b[i]);
  }
  return pairs;
}

RoundCorrelation round_correlation(const RoundPairs& pairs) {
  const auto spread = [](const std::vector<int64_t>& side) {
    return !side.empty() && std::any_of(side.begin(), side.end(), [&](int64_t v) { return v != side[0]; });
  };
  RoundCorrelation correlation;
  correlation.spearman = round_spearman(pairs);
  correlation.rounds = spread(pairs.a) && spread(pairs.b) ? pairs.a.size() : 0;
  return correlation;
}

double round_spearman(const RoundPairs& pairs) {
  const size_t n = pairs.a.size();
  if (n < 3) return 0;
  const std::vector<double> ra = ranks_of(pairs.a), rb = ranks_of(pairs.b);
  const double mean = (static_cast<double>(n) + 1) / 2;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += (ra[i] - mean) * (rb[i] - mean);
    aa += (ra[i] - mean) * (ra[i] - mean);
    bb += (rb[i] - mean) * (rb[i] - mean);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double round_copula(double spearman, size_t n) {
  const double rounds = static_cast<double>(n);
  double low = -1, high = 1;
  for (int step = 0; step < 60; ++step) {
    const double r = (low + high) / 2;
    const double mean = 6 / (pi * (rounds + 1)) * (std::asin(r) + (rounds - 2) * std::asin(r / 2));
    (mean < spearman ? low : high) = r;
  }
  return (low + high) / 2;
}

double round_variance(size_t k, double r) {
  // Var U = sum over pairs of pairs of their covariances; those that share a round are, for
  // a normal copula: a round's pair against its a-run's pair with another round's b-run,
  // 1/4 + asin(sqrt(1 - r) / 2) / (2 pi) - 1/4 (four kinds); two rounds crosswise,
  // asin(-r) / (2 pi); an a-run and a b-run of one round each in a pair with third rounds,
  // -rho / 12 with rho Spearman's; the rest as for independent samples.
  const double n = static_cast<double>(k);
  const double own = 0.25 + std::asin(std::sqrt(1 - r) / 2) / (2 * pi);
  const double crosswise = 0.25 + std::asin(-r) / (2 * pi);
  const double rho = 6 / pi * std::asin(r / 2);
  return n * n * (2 * n + 1) / 12 + 4 * n * (n - 1) * (own - 1.0 / 3) - n * (n - 1) * (n - 2) * rho / 6 +
         n * (n - 1) * (crosswise - 0.25);
}

double round_size(size_t k, double r, size_t depth) {
  if (depth == 0 || k == 0) return 0;
  const double middle = static_cast<double>(k * k) / 2, count = static_cast<double>(depth - 1);
  if (count >= middle) return 1;
  const double independent = round_variance(k, 0), variance = round_variance(k, r);
  double tail = 0;
  if (r <= 0) {
    tail = two_sample_tail(k, middle - (middle - count) * std::sqrt(independent / variance));
  } else {
    const double used = std::min(r, round_correlation_cap);
    const double factor = 1 + 1.25 * std::max(0.0, used - 0.3);
    tail = std::min(two_sample_tail(k, count), factor * normal_tail(middle - count - 0.5, round_variance(k, used)));
  }
  return std::min(1.0, 2 * tail);
}

size_t round_depth(size_t k, double r, double budget, double* size) {
  *size = 0;
  if (k == 0) return 0;
  const size_t deepest = (k * k + 1) / 2;
  // The sizes rise with the depth: the deepest within the budget by halving, a share of
  // rounding allowed, as for the two-sample rule.
  size_t low = 0, high = deepest;
  while (low < high) {
    const size_t middle = (low + high + 1) / 2;
    if (round_size(k, r, middle) <= budget * (1 + 1e-12))
      low = middle;
    else
      high = middle - 1;
  }
  *size = round_size(k, r, low);
  return low;
}

std::vector<double> round_correlations_pooled(const std::vector<RoundCorrelation>& cells) {
  // Fisher's z of each cell with 4 rounds or more, of the Spearman correlation of its copula
  // (its own one drawn off 0 as round_copula says, and its noise with it), kept off +-1.
  std::vector<double> z(cells.size(), 0), noise(cells.size(), 0);
  double weights = 0, weights2 = 0, sum = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].rounds < 4) continue;
    const double n = static_cast<double>(cells[i].rounds);
    const double spearman = 6 / pi * std::asin(round_copula(cells[i].spearman, cells[i].rounds) / 2);
    z[i] = std::atanh(std::clamp(spearman, -0.95, 0.95));
    noise[i] = 1.06 / (n - 3) * (n + 1) / n * (n + 1) / n;
    weights += 1 / noise[i];
    weights2 += 1 / (noise[i] * noise[i]);
    sum += z[i] / noise[i];
  }
  std::vector<double> used(cells.size(), 0);
  if (weights == 0) return used;
  const double pool = sum / weights;
  double spread = 0;
  size_t counted = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    if (noise[i] > 0) spread += (z[i] - pool) * (z[i] - pool) / noise[i], ++counted;
  const double between =
      counted > 1 ? std::max(0.0, (spread - static_cast<double>(counted - 1)) / (weights - weights2 / weights)) : 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    // The share of its own estimate a cell keeps, and the pool's uncertainty in what it is
    // given: the cells share the pool, so a pool high by chance would narrow them all.
    const double own = noise[i] > 0 ? between / (between + noise[i]) : 0;
    const double drawn = pool + own * (z[i] - pool);
    const double error = (1 - own) / std::sqrt(weights);
    used[i] = std::clamp(2 * std::sin(pi * std::tanh(drawn - error) / 6), -0.9, round_correlation_cap);
  }
  return used;
}
