// The interval of a ratio that inverts the rank-sum test: for two sides' runs, the pairwise
// ratios a_i / b_j in order, and of them the c-th from either end. Where the two sides differ
// by a factor (every run of a is the factor times a draw from b's distribution), the interval
// misses the factor only as often as the rank-sum test rejects a true null: with c at depth
// d, at most size(d) of the time, whatever the distribution, ties included (a tie only
// narrows the count of pairs strictly beyond the factor, so the no-tie sizes bound it).
// The middle of the same ratios (Hodges-Lehmann on log-rates) is the estimate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// C(n, k) in floating point, exact while below 2^53.
double binomial(int64_t n, int64_t k);

// Up to this many pairs (ka x kb) the sizes come from the exact distribution of the count of
// pairs; beyond it (runs far beyond what a series makes), from its normal approximation.
constexpr size_t interval_exact_pairs = 10000;

// The chance that the interval at depth d misses, for ka runs against kb, when nothing but
// the factor differs: twice the chance that at most d - 1 of the ka x kb pairs fall on one
// side. 0 at depth 0, the unbounded interval; 2 / C(ka + kb, ka) at depth 1, the widest
// bounded one (from the least ratio to the greatest).
double interval_size(size_t ka, size_t kb, size_t depth);

// The deepest depth, so the narrowest interval, whose size is at most budget (0 when even
// depth 1 is beyond it), and that size in *size.
size_t interval_depth(size_t ka, size_t kb, double budget, double* size);

struct RatioInterval {
  double low = 0, high = 0;  // 0 and infinity at depth 0
  double estimate = 0;       // the middle pairwise ratio (geometric mean of the two middle ones)
};

// The interval at depth d of a against b, both non-empty and above 0; depth at most
// (ka x kb + 1) / 2. Without with_estimate, the estimate is left 0 (a look needs only the
// ends).
RatioInterval ratio_interval(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t depth,
                             bool with_estimate = true);
