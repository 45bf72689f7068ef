// The interval of a ratio measured in rounds: each round runs both sides once, in an order
// shuffled afresh, so a round's two runs are exchangeable but may share the round's noise
// (their correlation, positive or negative, is the machine's). The interval is the rank
// interval of rank_interval.h over the rounds that have both runs (the pairwise ratios of
// every run of a against every run of b), with its depth taken from the null distribution
// of the count of pairs once the rounds' correlation is accounted for:
//
// - the variance of the count U of pairs above the factor, exact for k rounds whose two runs
//   have a normal copula of correlation r (round_variance); its leading term, k^3 (1 - rho) / 6,
//   holds for any copula of Spearman correlation rho;
// - at r <= 0 (the runs of a round pull apart, which widens U) the exact two-sample tails,
//   read at the count stretched by the variances' ratio, so that r = 0 gives the two-sample
//   rule itself;
// - at r > 0 the smaller of the two-sample tails (valid, conservative there) and the normal
//   tail with the narrower variance, times a factor up to 1.25, r taken at most
//   round_correlation_cap: the more a round's runs share, the heavier the count's tails
//   against the normal's (a round's own pair weighs more), and beyond the cap the normal
//   would claim too little.
//
// r comes from the rounds: each cell's Spearman correlation of its rounds' runs, pooled over
// the report's cells and each cell drawn toward the pool as far as its few rounds warrant
// (round_correlations_pooled), then lowered by one standard error, so that a chance high
// estimate seldom narrows an interval it should not. See docs/rounds-rule.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most correlation the rule uses for narrowing. Simulated, the count's lower tail (from
// 0.0002 to 0.01, 6 to 40 rounds) was at most 1.07 times the normal's at r = 0.4 and 1.21
// times at 0.5, but up to 1.71 times at 0.6; so the normal tail is taken times 1 at r <= 0.3,
// rising to 1.25 at the cap.
constexpr double round_correlation_cap = 0.5;

// The rounds among the first k in which both sides measured something (a rate above 0);
// a round that lost either run loses that pair only.
struct RoundPairs {
  std::vector<int64_t> a, b;  // the kept rounds' runs, in round order
};
RoundPairs round_pairs(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t k);

// The Spearman correlation of the kept rounds' runs of a against those of b (ties by their
// mean ranks); 0 for fewer than 3 rounds or a side without spread.
double round_spearman(const RoundPairs& pairs);

// The normal copula's r whose n rounds' Spearman correlation is on average spearman: that
// average is 6 / (pi (n + 1)) (asin r + (n - 2) asin(r / 2)), nearer 0 for few rounds than the
// copula's own Spearman correlation, 6 / pi asin(r / 2).
double round_copula(double spearman, size_t n);

// The variance of the count of pairs (of k x k) in which a's run lies above b's, when the
// two differ by a factor alone and each round's two runs have a normal copula of
// correlation r: k^2 (2k + 1) / 12 at r = 0.
double round_variance(size_t k, double r);

// The chance that the interval at depth d misses, for k rounds of correlation r: twice the
// lower tail of the count at d - 1. 0 at depth 0; at r = 0 the two-sample size.
double round_size(size_t k, double r, size_t depth);

// The deepest depth whose size is within budget (0 when even depth 1 is beyond it), its size
// in *size.
size_t round_depth(size_t k, double r, double budget, double* size);

// One cell's rounds as the pool sees them.
struct RoundCorrelation {
  double spearman = 0;  // its own (round_spearman)
  size_t rounds = 0;    // its kept rounds; 0 where a side has no spread, which says nothing of it
};
RoundCorrelation round_correlation(const RoundPairs& pairs);

// The correlation the rule uses for each cell: the cells' own, as the Spearman correlations
// of their copulas (round_copula; Fisher's z, each of variance about 1.06 / (rounds - 3)
// times ((rounds + 1) / rounds)^2), pooled by their weights, each cell drawn toward the pool
// by how much the cells differ beyond their noise (the between-cell variance, DerSimonian and
// Laird), the pool's part lowered by its standard error, and the result turned into the
// copula's r (2 sin(pi rho / 6)) within [-0.9, round_correlation_cap]. Cells of fewer than 4
// rounds take the pool's; with no cell of 4 rounds, no correlation.
std::vector<double> round_correlations_pooled(const std::vector<RoundCorrelation>& cells);
