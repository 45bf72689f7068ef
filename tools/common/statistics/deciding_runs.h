// What would decide a cell still open: the runs of each driver at which a new series of the
// open cells alone, looked at once with the error split over them, would decide it in about
// deciding_share of such series, were the cell's ratio what its runs estimate and its spread
// what they show.
//
// The model: the cell's interval at k runs is, in log terms, its centre plus and minus the
// rule's z_budget spreads of the count of pairs (the root of its variance for k runs, the
// rounds' correlation in it), turned into log terms by how densely the pairwise log-ratios lie
// about the estimate; that density is read from the cell's own runs, as the pairs within one
// spread of the count from the middle over the half-width of the interval they span.
// A series of k runs centres its interval about the true ratio with one such spread, and
// decides the cell once the interval clears 1 (and the least change) or fits within the
// margin: with the chance deciding_share when z_budget + z_share spreads fit the room the
// estimate leaves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ratio_rule.h"

// The share of series that decide a cell at the runs predicted: 4 in 5.
constexpr double deciding_share = 0.8;

// For one open cell: a's and b's kept runs (the rounds' pairs, or the two samples), whether
// they are rounds (r their correlation as the rule uses it) or b a fixed baseline, the
// estimate of a / b, the least change a difference must show and the margin of the same, and
// the cells the error is split over.
DecidingRuns deciding_runs(const std::vector<int64_t>& a, const std::vector<int64_t>& b, bool in_rounds, double r,
                           bool b_fixed, double estimate, int min_change_percent, int margin_percent, size_t cells);

// What a series of the open cells alone would need: the most runs of each driver any of them
// needs, and how many of them that decides (those that some count up to runs_scan_limit does).
struct DecidingSeries {
  int runs = 0;
  size_t open = 0, decided = 0;
};
DecidingSeries deciding_series(const std::vector<RatioCell>& cells);

// The normal quantile: the z with P(Z > z) = upper, for upper in (0, 1).
double normal_upper_quantile(double upper);
