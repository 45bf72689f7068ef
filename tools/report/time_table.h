// "Where the time goes": the traced figures of one pass as a table, per runtime (and state,
// when the private state was traced) and thread count.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "traced_cells.h"
#include "verdict_rule.h"

// The section of the pass of n iterations for the parallel runs of the thread list (each
// thread count once) and the variants named, in that order: a heading, a line on where
// the figures come from, the table, and a footnote when some row's chunks were too short
// for the clocks. "" when no cell of the pass was traced.
std::string time_table(int32_t n, const std::vector<int32_t>& threads, const std::vector<std::string>& variants,
                       const TracedSet& traced);

// The clause that explains a verdict of a against b: "14.6 cores busy against 3.60, each
// iteration 7.31x costlier"; "" unless both have work figures. Where the traced speed-ups
// (cores busy / work per iteration) are not at least 5% apart in the verdict's direction,
// the clause says so ("...; the traced runs do not show the difference"): the verdict comes
// from the timed runs, and a reader should not take figures that point elsewhere for its
// cause.
std::string verdict_reason(const TracedCell* a, const TracedCell* b, Verdict verdict);

// verdict_reason of tm2 against tm1 for each parallel run of the pass of n iterations in
// the state, under that run's verdict in decided (none where decided has no entry): the
// clauses of the tm2/tm1 lines.
std::vector<std::string> verdict_reasons(const TracedSet& traced, const std::string& state, int32_t n,
                                         const std::vector<int32_t>& threads, std::span<const Comparison> decided);
