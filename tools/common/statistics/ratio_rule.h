// Intervals for the ratios of a whole report, and the three answers they give. Every cell
// compared (tm2 against tm1, or now against a baseline) gets the rank interval of its ratio at
// each look its series' plan made (look_plan.h): of its rounds, their correlation accounted for,
// where its runs came in rounds (round_interval.h), else of two samples (rank_interval.h); the error
// of the report, 1 in ratio_odds, is split evenly over the planned looks and, within a look,
// evenly over the cells whose run counts can give a bounded interval there (Bonferroni). A
// look whose cells cannot use all of its share (their sizes come in steps) passes the rest on
// to the next. A cell's interval is what all its looks so far leave (their intersection).
//
// So, whatever the rates, however they are spread or tied, and wherever the series stopped
// among its planned looks, every interval of the report holds its cell's true factor at once
// at least 9 times in 10; and when nothing differs anywhere, at most 1 report in 10 calls any
// cell different (for cells in rounds, as far as the rounds rule's tails and its estimate of
// the correlation hold: docs/rounds-rule.md). The run counts and the rounds' correlation,
// never where the ratios lie, set each look's split, so the bar holds as the looks go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "look_plan.h"

// The bar across a whole report: 1 in 10.
constexpr int ratio_odds = 10;

// The most runs of each driver the report considers when it says which K would do.
constexpr size_t runs_scan_limit = 1000;

// The direction a comparison is called in.
enum Verdict {
  VERDICT_NONE,    // no clear difference
  VERDICT_FASTER,  // a called faster than b
  VERDICT_SLOWER,  // a called slower than b
};

enum Answer {
  ANSWER_NOTHING,  // a side measured nothing: no ratio
  ANSWER_OPEN,     // not decided: neither of the others
  ANSWER_SAME,     // the whole interval lies within 1 +- the margin (whether or not it holds 1)
  ANSWER_FASTER,   // else, the whole interval lies above 1 (and at or above 1 + min_change_percent)
  ANSWER_SLOWER,   // else, the whole interval lies below 1 (and at or below 1 - min_change_percent)
};

// What would decide an open cell (deciding_runs.h).
struct DecidingRuns {
  int runs = 0;                    // runs of each driver; 0 when none up to runs_scan_limit would do
  Answer answer = ANSWER_NOTHING;  // the answer it would then give: faster, slower or the same
};

// Two sides of one cell, a over b, and what the report says of their ratio.
struct RatioCell {
  std::vector<int64_t> a, b;   // every run's rate in run order, 0 for a failed run
  int32_t n = 0;               // the pass's iterations: a pass of 0 has no ratio
  int min_change_percent = 0;  // different needs the whole interval beyond 1 +- this
  bool b_fixed = false;        // b is a baseline: every look takes all of its runs
  // a's and b's runs come in rounds, run i of each in round i, in an order shuffled each
  // round: the interval is that of the rounds (round_interval.h), not of two samples.
  bool in_rounds = false;
  // Its runs ended where a look decided it and it left the rounds: at later looks it keeps the
  // share it would have had with their runs, and none of it passes to the others.
  bool left_rounds = false;
  // Set by ratios_decide:
  bool tested = false;  // both sides measured something
  Answer answer = ANSWER_NOTHING;
  double low = 0, high = 0;  // the interval of a / b; 0 to infinity where no look bounded it
  double estimate = 0;       // the middle pairwise ratio at the last look (0 when untested)
  // The look (runs of each driver) at which it was first decided, 0 while open. A decided
  // cell stays decided at later looks, since its interval only narrows: the same stays the
  // same, and a faster or slower may narrow into the margin and become the same.
  int decided_at = 0;
  // While open: the runs of each driver a new series of one look would need to decide it,
  // and the answer it would then give (deciding_runs.h).
  DecidingRuns deciding;
};

// What the answers of one report stand on.
struct RatioFamily {
  size_t tested = 0;  // cells with something to compare
  size_t open = 0, same = 0, different = 0;
  size_t looks_planned = 0;  // the plan's looks
  size_t looks_taken = 0;    // those the series reached
  int last_look = 0;         // runs of each driver at the last look taken, 0 if none
  int runs = 0;              // runs of each driver the series has
  size_t bounded = 0;        // cells that some look bounded
  // The most that chance gives any interval of the report missing its true factor, and any
  // cell called different if nothing differed: at most 1 / ratio_odds. Exact for the run
  // counts once every planned look is taken; until then, the plan's whole 1 / ratio_odds.
  double chance = 0;
  // When no look bounded any tested cell: the fewest runs of each driver, up to
  // runs_scan_limit, that would bound some in a series of one look, with how many then; 0
  // when nothing is tested or no count up to the limit would do.
  int runs_needed = 0;
  size_t cells_needed = 0;
};

// Decides every cell of a report together, at the plan's looks up to runs (the runs of each
// driver the series has; a cell's runs beyond it are not read, nor those beyond the last look
// taken). The report and tv2runs call it alike: tv2runs after each round (or each look:
// nothing changes between them), the report once on the whole series, each with the plan the
// series keeps (plan_single for a series without one). Where a look's interval lies wholly
// outside what the earlier ones left (some look missed), the latest interval stands.
RatioFamily ratios_decide(std::vector<RatioCell>& cells, const LookPlan& plan, int runs);
