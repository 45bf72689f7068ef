// The intervals and three answers of a report's ratios: the answers against the margin, the
// error split over cells and looks, what too few runs say, the plan of looks tv2runs follows,
// and, simulated on the spreads of the kept main job, that the bar holds under the looks while
// a real difference and a real sameness are found.
#include "ratio_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>

#include "plan_steps.h"
#include "process_run.h"
#include "rank_interval.h"
#include "ratio_text.h"
#include "sanitizer_build.h"
#include "series_reader.h"
#include "series_stats.h"
#include "temp_folder.h"

#ifndef REPORT_FIXTURE_DIR
#error "REPORT_FIXTURE_DIR must name the folder of the kept main job"
#endif

namespace {

using Rates = std::vector<int64_t>;

Rates runs_from(int64_t first, size_t count, int64_t step = 1) {
  Rates rates;
  for (size_t i = 0; i < count; ++i) rates.push_back(first + step * static_cast<int64_t>(i));
  return rates;
}

RatioCell cell_of(Rates a, Rates b, int min_change_percent = 0, bool b_fixed = false) {
  RatioCell cell;
  cell.a = std::move(a);
  cell.b = std::move(b);
  cell.n = 200000;
  cell.min_change_percent = min_change_percent;
  cell.b_fixed = b_fixed;
  return cell;
}

LookPlan plan_of(std::vector<int> looks, int margin_percent = margin_default) {
  LookPlan plan;
  plan.looks = std::move(looks);
  plan.margin_percent = margin_percent;
  return plan;
}

std::vector<RatioCell> separated(size_t count, size_t k) {
  return std::vector<RatioCell>(count, cell_of(runs_from(2000, k), runs_from(1000, k)));
}

// A cell of k runs a side whose every pairwise ratio lies within 1% of factor.
RatioCell tight(double factor, size_t k = 8, int min_change_percent = 0) {
  return cell_of(runs_from(std::llround(100000 * factor), k, 100), runs_from(100000, k, 100), min_change_percent);
}

TEST(RatioRule, AnswersReadTheIntervalAgainstOneAndTheMargin) {
  struct Case {
    const char* what;
    RatioCell cell;
    int margin_percent;
    Answer answer;
    const char* text;  // as a tm2/tm1 line, or a baseline's (subject "")
  };
  const Case cases[] = {
      {"clearly above", tight(1.5), 5, ANSWER_FASTER, "tm2 faster (1.495 to 1.501)"},
      {"clearly below", tight(0.5), 5, ANSWER_SLOWER, "tm2 slower (0.500 to 0.504)"},
      {"within the margin", tight(1.02), 5, ANSWER_SAME, "the same within 5% (1.018 to 1.022)"},
      {"within a narrower margin", tight(1.02), 3, ANSWER_SAME, "the same within 3% (1.018 to 1.022)"},
      {"above 1, past a margin of 1%", tight(1.02), 1, ANSWER_FASTER, "tm2 faster (1.018 to 1.022)"},
      {"just past the margin", tight(1.06), 5, ANSWER_FASTER, "tm2 faster (1.058 to 1.062)"},
      {"across 1 and the margin", cell_of(runs_from(800, 8, 100), runs_from(850, 8, 100)), 5, ANSWER_OPEN,
       "not decided: 0.774 to 1.176"},
      {"no measured run on a side", cell_of(Rates(8, 0), runs_from(1000, 8)), 5, ANSWER_NOTHING, "nothing to compare"},
      // Against a baseline, different needs the whole interval 5% beyond 1.
      {"a baseline 3% up is the same", tight(1.03, 8, 5), 5, ANSWER_SAME, "the same within 5% (1.028 to 1.032)"},
      {"a baseline 3% up, margin 2%", tight(1.03, 8, 5), 2, ANSWER_OPEN, "not decided: 1.028 to 1.032"},
      {"a baseline 8% up", tight(1.08, 8, 5), 5, ANSWER_FASTER, "faster by more than 5% (1.077 to 1.082)"},
      {"a baseline 10% down", tight(0.9, 8, 5), 5, ANSWER_SLOWER, "slower by more than 5% (0.898 to 0.902)"},
      // On the margin's edges the interval is still the same: every pairwise ratio is one end or the other.
      {"reaching down to the margin", cell_of({950, 950, 950, 950, 1000, 1000, 1000, 1000}, Rates(8, 1000)), 5,
       ANSWER_SAME, "the same within 5% (0.950 to 1.000)"},
      {"reaching up to the margin", cell_of({1050, 1050, 1050, 1050, 1000, 1000, 1000, 1000}, Rates(8, 1000)), 5,
       ANSWER_SAME, "the same within 5% (1.000 to 1.050)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RatioCell> cells = {c.cell};
    // The margin is the plan's.
    RatioFamily family = ratios_decide(cells, plan_of({8}, c.margin_percent), 8);
    EXPECT_EQ(cells[0].answer, c.answer);
    EXPECT_EQ(answer_text(cells[0], c.cell.min_change_percent > 0 ? "" : "tm2", c.margin_percent), c.text);
    if (c.answer != ANSWER_NOTHING) {
      // Every pairwise ratio lies within the ends of the widest interval.
      EXPECT_GE(cells[0].low, ratio_interval(c.cell.a, c.cell.b, 1).low);
      EXPECT_LE(cells[0].high, ratio_interval(c.cell.a, c.cell.b, 1).high);
    }
    EXPECT_EQ(family.tested, c.answer == ANSWER_NOTHING ? 0u : 1u);
    EXPECT_EQ(family.open, c.answer == ANSWER_OPEN ? 1u : 0u);
    EXPECT_EQ(family.same, c.answer == ANSWER_SAME ? 1u : 0u);
    EXPECT_EQ(family.different, c.answer == ANSWER_FASTER || c.answer == ANSWER_SLOWER ? 1u : 0u);
  }
}

TEST(RatioRule, FailedRunsAndEmptyPassesAreLeftOut) {
  RatioCell failed = cell_of({2000, 0, 2002, 2001}, runs_from(1000, 4));  // 3 against 4
  RatioCell empty_pass = cell_of(Rates(4, 0), Rates(4, 0));
  empty_pass.n = 0;
  std::vector<RatioCell> cells = {failed, empty_pass};
  RatioFamily family = ratios_decide(cells, plan_single(4), 4);
  EXPECT_EQ(family.tested, 1u);
  // 2 / C(7, 3) = 2 / 35 within 0.1: the widest interval, from 2000 / 1003 to 2002 / 1000.
  EXPECT_EQ(cells[0].answer, ANSWER_FASTER);
  EXPECT_DOUBLE_EQ(cells[0].low, 2000.0 / 1003);
  EXPECT_DOUBLE_EQ(cells[0].high, 2002.0 / 1000);
  EXPECT_DOUBLE_EQ(family.chance, 2.0 / 35);
  EXPECT_FALSE(cells[1].tested);
  EXPECT_EQ(cells[1].answer, ANSWER_NOTHING);
  EXPECT_EQ(cells[1].estimate, 0);
}

TEST(RatioRule, OneLookSplitsTheErrorOverItsCells) {
  // The sizes at 1 / (10 m) each, summed: the same bound the verdict rule gives these cells.
  struct Case {
    size_t cells, k;
    double chance;
  };
  const Case cases[] = {
      {1, 3, 2.0 / 20}, {10, 5, 20.0 / 252}, {12, 5, 24.0 / 252}, {20, 6, 80.0 / 924}, {68, 7, 272.0 / 3432},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells of K = " + std::to_string(c.k));
    std::vector<RatioCell> cells = separated(c.cells, c.k);
    RatioFamily family = ratios_decide(cells, plan_single(static_cast<int>(c.k)), static_cast<int>(c.k));
    EXPECT_EQ(family.tested, c.cells);
    EXPECT_EQ(family.bounded, c.cells);
    EXPECT_NEAR(family.chance, c.chance, 1e-12);
    EXPECT_EQ(family.different, c.cells);
    EXPECT_EQ(family.runs_needed, 0);
    for (const RatioCell& cell : cells) EXPECT_EQ(cell.decided_at, static_cast<int>(c.k));
  }
}

TEST(RatioRule, TooFewRunsSayWhatWouldDo) {
  struct Case {
    size_t cells, k;
    int runs_needed;
  };
  const Case cases[] = {
      {1, 2, 3}, {2, 3, 4}, {3, 3, 4}, {10, 3, 5}, {10, 4, 5}, {13, 5, 6}, {20, 3, 6}, {47, 6, 7}, {68, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells of K = " + std::to_string(c.k));
    std::vector<RatioCell> cells = separated(c.cells, c.k);
    const LookPlan plan = plan_single(static_cast<int>(c.k));
    RatioFamily family = ratios_decide(cells, plan, static_cast<int>(c.k));
    EXPECT_EQ(family.bounded, 0u);
    EXPECT_EQ(family.open, c.cells);
    EXPECT_EQ(family.runs_needed, c.runs_needed);
    EXPECT_EQ(family.cells_needed, c.cells);
    EXPECT_EQ(answer_text(cells[0], "tm2", 5), "not decided: too few runs for an interval");
    EXPECT_EQ(family_text(family, plan), std::to_string(c.k) + " runs each are too few for an interval across " +
                                             std::to_string(c.cells) + (c.cells == 1 ? " cell" : " cells") +
                                             "; tv2runs " + std::to_string(c.runs_needed) + " would do.");
    // And that many runs would do: every cell bounded.
    std::vector<RatioCell> more = separated(c.cells, static_cast<size_t>(c.runs_needed));
    EXPECT_EQ(ratios_decide(more, plan_single(c.runs_needed), c.runs_needed).bounded, c.cells);
  }
}

TEST(RatioRule, CellsThatCannotBeBoundedLeaveTheErrorToTheOthers) {
  // Ten clear cells of K = 5, and 24 against a baseline of 3 runs: 5 against 3 gives at best
  // 2 / 56, beyond 0.1 / 10, so those 24 get no interval and take no share.
  std::vector<RatioCell> cells = separated(10, 5);
  for (int i = 0; i < 24; ++i) cells.push_back(cell_of(runs_from(2000, 5), runs_from(1000, 3), 5, true));
  RatioFamily family = ratios_decide(cells, plan_single(5), 5);
  EXPECT_EQ(family.tested, 34u);
  EXPECT_EQ(family.bounded, 10u);
  EXPECT_NEAR(family.chance, 20.0 / 252, 1e-12);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].answer, i < 10 ? ANSWER_FASTER : ANSWER_OPEN) << i;

  // Against that baseline alone, one run now: K must grow until C(K + 3, 3) >= 20 x 24.
  std::vector<RatioCell> baseline_only(cells.begin() + 10, cells.end());
  for (RatioCell& c : baseline_only) c.a = {2000};
  family = ratios_decide(baseline_only, plan_single(1), 1);
  EXPECT_EQ(family.bounded, 0u);
  EXPECT_EQ(family.runs_needed, 13);  // C(16, 3) = 560; C(15, 3) = 455
  EXPECT_EQ(family.cells_needed, 24u);

  // Against single baseline runs, K + 1 >= 20 x 68 would take 1359 runs: past what is looked at.
  std::vector<RatioCell> single(68, baseline_only[0]);
  for (RatioCell& c : single) c.b = {1000};
  family = ratios_decide(single, plan_single(1), 1);
  EXPECT_EQ(family.runs_needed, 0);
  EXPECT_EQ(family_text(family, plan_single(1)),
            "1 run each is too few for an interval across 68 cells, and no count up to 1000 would do.");
  single.resize(49);  // 20 x 49 - 1 = 979
  EXPECT_EQ(ratios_decide(single, plan_single(1), 1).runs_needed, 979);
}

// Sizes that meet their share exactly, as computed: 2 runs against a baseline of 23 give at
// best 2 / C(25, 2) = 1 / 150, the first of 3 looks shares 0.1 / 3 over 5 cells, 1 / 150 each.
// The share and the size round apart; each cell still has its widest interval there.
TEST(RatioRule, ASizeThatMeetsItsShareExactlyFitsIt) {
  std::vector<RatioCell> cells(5, cell_of({2000, 2001}, runs_from(1000, 23), 5, true));
  RatioFamily family = ratios_decide(cells, plan_of({2, 3, 4}), 2);
  EXPECT_EQ(family.looks_taken, 1u);
  EXPECT_EQ(family.bounded, 5u);
  for (const RatioCell& cell : cells) {
    EXPECT_EQ(cell.answer, ANSWER_FASTER);
    EXPECT_DOUBLE_EQ(cell.low, 2000.0 / 1022);
    EXPECT_DOUBLE_EQ(cell.high, 2001.0 / 1000);
    EXPECT_EQ(cell.decided_at, 2);
  }
}

TEST(RatioRule, TheFamilySharesTheWholeErrorAndNoMore) {
  // 5 against 5 reaches 0.1 / 2 (2 / 252), 3 against 3 only 0.1 itself (2 / 20): at k = 1
  // three cells fit, at k = 2 one does. That one has all of the 0.1; the two of 3 against 3,
  // which would fit its share but not the bar, get nothing.
  std::vector<RatioCell> cells = {cell_of(runs_from(2000, 3), runs_from(1000, 3)), separated(1, 5)[0],
                                  cell_of(runs_from(2000, 3), runs_from(1000, 3))};
  RatioFamily family = ratios_decide(cells, plan_single(5), 5);
  double size = 0;
  interval_depth(5, 5, 0.1, &size);
  EXPECT_EQ(family.bounded, 1u);
  EXPECT_DOUBLE_EQ(family.chance, size);
  EXPECT_LE(family.chance, 0.1);
  EXPECT_EQ(cells[0].answer, ANSWER_OPEN);
  EXPECT_EQ(cells[1].answer, ANSWER_FASTER);
  EXPECT_EQ(cells[2].answer, ANSWER_OPEN);
}

TEST(RatioRule, LooksSpreadTheErrorAndPassOnWhatTheyCannotUse) {
  // A cell whose sides overlap, so each look's depth shows in its ends.
  const RatioCell cell =
      cell_of({1300, 900, 1250, 1100, 1500, 1000, 1400, 1200}, {1000, 1100, 800, 1050, 950, 1200, 900, 1150});
  auto alone = [&](size_t k, size_t depth) {
    Rates a(cell.a.begin(), cell.a.begin() + static_cast<std::ptrdiff_t>(k));
    Rates b(cell.b.begin(), cell.b.begin() + static_cast<std::ptrdiff_t>(k));
    return ratio_interval(a, b, depth);
  };
  double s3 = 0, s6 = 0, s8 = 0;
  // Looks at 2 and 3 runs cannot be bounded with 1/30 and 2/30 (2 / 6 and 2 / 20 at best):
  // all of the 0.1 reaches the look at 6, as a single look at 6 would have it.
  {
    std::vector<RatioCell> cells = {cell};
    RatioFamily family = ratios_decide(cells, plan_of({2, 3, 6}), 6);
    const size_t depth = interval_depth(6, 6, 0.1, &s6);
    ASSERT_GT(depth, 1u);
    RatioInterval expected = alone(6, depth);
    EXPECT_DOUBLE_EQ(cells[0].low, expected.low);
    EXPECT_DOUBLE_EQ(cells[0].high, expected.high);
    EXPECT_EQ(family.looks_taken, 3u);
    EXPECT_DOUBLE_EQ(family.chance, s6);
  }
  // Looks at 3, 6 and 8: a third each, and what 3 could not use goes on to 6, what 6 left to 8.
  {
    std::vector<RatioCell> cells = {cell};
    RatioFamily family = ratios_decide(cells, plan_of({3, 6, 8}), 8);
    const double third = 0.1 / 3;
    EXPECT_EQ(interval_depth(3, 3, third, &s3), 0u);
    const size_t d6 = interval_depth(6, 6, 2 * third, &s6);
    const size_t d8 = interval_depth(8, 8, 3 * third - s6, &s8);
    ASSERT_GT(d6, 0u);
    ASSERT_GT(d8, 0u);
    RatioInterval at6 = alone(6, d6), at8 = alone(8, d8);
    // What both looks leave.
    EXPECT_DOUBLE_EQ(cells[0].low, std::max(at6.low, at8.low));
    EXPECT_DOUBLE_EQ(cells[0].high, std::min(at6.high, at8.high));
    EXPECT_LT(cells[0].high - cells[0].low, std::min(at6.high - at6.low, at8.high - at8.low) - 1e-9)
        << "the looks' intervals should cut from both ends here";
    EXPECT_DOUBLE_EQ(family.chance, s6 + s8);
    EXPECT_LE(family.chance, 0.1);
    EXPECT_DOUBLE_EQ(cells[0].estimate, alone(8, 0).estimate);

    // Stopped at 7, before the plan's last look: the plan's whole bar is what holds, and
    // the seventh runs are not read (a look reads only what it was planned at).
    std::vector<RatioCell> stopped = {cell};
    stopped[0].a[6] = 1, stopped[0].b[6] = 1000000;
    family = ratios_decide(stopped, plan_of({3, 6, 8}), 7);
    EXPECT_EQ(family.looks_taken, 2u);
    EXPECT_EQ(family.last_look, 6);
    EXPECT_DOUBLE_EQ(family.chance, 0.1);
    EXPECT_DOUBLE_EQ(stopped[0].low, at6.low);
    EXPECT_DOUBLE_EQ(stopped[0].high, at6.high);
    EXPECT_DOUBLE_EQ(stopped[0].estimate, alone(6, 0).estimate);
  }
}

TEST(RatioRule, ADecidedCellStaysDecidedAsTheLooksGoOn) {
  std::mt19937_64 random(99);  // NOLINT(cert-msc51-cpp): a fixed seed, so the cases repeat
  std::lognormal_distribution<double> spread(0, 0.15);
  LookPlan plan;
  std::string error;
  ASSERT_TRUE(plan_make(4, 30, 5, &plan, &error)) << error;
  const double factors[] = {1, 1.01, 1.04, 1.1, 1.3, 2};
  size_t decided = 0;
  for (int report = 0; report < 20; ++report) {
    std::vector<RatioCell> cells;
    for (double factor : factors) {
      RatioCell cell = cell_of({}, {});
      for (int i = 0; i < 30; ++i) {
        cell.a.push_back(std::llround(1e6 * factor * spread(random)));
        cell.b.push_back(std::llround(1e6 * spread(random)));
      }
      cells.push_back(cell);
    }
    std::vector<RatioCell> before;
    for (int look : plan.looks) {
      ratios_decide(cells, plan, look);
      for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(report) + ", factor " + std::to_string(factors[i]) + ", look " +
                     std::to_string(look));
        EXPECT_GE(cells[i].low, before[i].low);
        EXPECT_LE(cells[i].high, before[i].high);
        if (before[i].decided_at == 0) continue;
        EXPECT_EQ(cells[i].decided_at, before[i].decided_at);
        EXPECT_NE(cells[i].answer, ANSWER_OPEN);
      }
      before = cells;
    }
    for (const RatioCell& cell : cells) decided += cell.decided_at > 0 ? 1 : 0;
  }
  EXPECT_GT(decided, 40u);  // most cells were decided at some look, so the checks above bit
}

// A cell decided at a look leaves the rounds, so its runs end there. It keeps its share of
// every later look, and none passes to the cells still open: their intervals are at least as
// wide as in a series where the decided cell had gone on running, look after look.
TEST(RatioRule, ACellThatLeftTheRoundsKeepsItsShare) {
  std::mt19937_64 random(7);  // NOLINT(cert-msc51-cpp): a fixed seed, so the cases repeat
  std::lognormal_distribution<double> spread(0, 0.3);
  LookPlan plan;
  std::string error;
  ASSERT_TRUE(plan_make(10, 20, 5, &plan, &error)) << error;
  for (int report = 0; report < 20; ++report) {
    std::vector<RatioCell> stayed;
    for (int c = 0; c < 4; ++c) {
      RatioCell cell = cell_of({}, {});
      for (int i = 0; i < 20; ++i) {
        // The first two cells are alike on both sides: decided the same at the first look.
        cell.a.push_back(c < 2 ? 1000000 : std::llround(1e6 * spread(random)));
        cell.b.push_back(c < 2 ? 1000000 : std::llround(1e6 * spread(random)));
      }
      stayed.push_back(cell);
    }
    std::vector<RatioCell> left = stayed;
    for (int c = 0; c < 2; ++c) {
      left[static_cast<size_t>(c)].a.resize(10);
      left[static_cast<size_t>(c)].b.resize(10);
      left[static_cast<size_t>(c)].left_rounds = true;
    }
    const RatioFamily went_on = ratios_decide(stayed, plan, 20);
    const RatioFamily stopped = ratios_decide(left, plan, 20);
    SCOPED_TRACE("report " + std::to_string(report));
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(left[static_cast<size_t>(c)].decided_at, 10);
      EXPECT_EQ(left[static_cast<size_t>(c)].answer, ANSWER_SAME);
    }
    for (size_t c = 2; c < 4; ++c) {
      EXPECT_LE(left[c].low, stayed[c].low + 1e-12) << c;
      EXPECT_GE(left[c].high, stayed[c].high - 1e-12) << c;
    }
    EXPECT_LE(stopped.chance, 1.0 / ratio_odds + 1e-12);
    EXPECT_GE(stopped.chance, went_on.chance - 1e-12);
  }
}

TEST(RatioRule, PlanMakeSpacesTheLooksByAQuarter) {
  struct Case {
    int first, last;
    std::vector<int> looks;
  };
  const Case cases[] = {
      {6, 40, {6, 8, 10, 13, 17, 22, 28, 35, 40}},
      {1, 6, {1, 2, 3, 4, 5, 6}},
      {5, 5, {5}},
      {3, 10, {3, 4, 5, 7, 9, 10}},
  };
  for (const Case& c : cases) {
    LookPlan plan;
    std::string error;
    ASSERT_TRUE(plan_make(c.first, c.last, 4, &plan, &error)) << error;
    EXPECT_EQ(plan.looks, c.looks) << c.first << " to " << c.last;
    EXPECT_EQ(plan.margin_percent, 4);
    EXPECT_EQ(looks_fault(plan), "");
  }
  struct Bad {
    int first, last, margin;
    const char* fault;
  };
  const Bad bad[] = {
      {0, 5, 5, "not 0 to 5"},
      {6, 5, 5, "not 6 to 5"},
      {6, 1001, 5, "to 1000 runs"},
      {6, 40, 100, "not 100"},
  };
  for (const Bad& b : bad) {
    LookPlan plan = plan_of({7});
    std::string error;
    EXPECT_FALSE(plan_make(b.first, b.last, b.margin, &plan, &error));
    EXPECT_NE(error.find(b.fault), std::string::npos) << error;
    EXPECT_EQ(plan.looks, std::vector<int>{7});
  }
}

TEST(RatioRule, PlanStretchMovesTheLooksToComeOutAndKeepsTheirCount) {
  struct Case {
    const char* what;
    std::vector<int> looks;
    int runs, reach;
    bool moved;
    std::vector<int> after;
  };
  const Case cases[] = {
      // After the look at 8 the rounds are four times as quick: 10 13 16 become 15 24 39.
      {"spaced by a constant factor", {6, 8, 10, 13, 16}, 9, 39, true, {6, 8, 15, 24, 39}},
      {"a shorter move", {6, 8, 10, 13, 16}, 9, 19, true, {6, 8, 12, 15, 19}},
      // Spaced from 2 to 7, the look at 5 would come at 4.
      {"never earlier than it was", {2, 5, 6}, 2, 7, true, {2, 5, 7}},
      {"between looks too", {6, 8, 10, 13, 16}, 8, 40, true, {6, 8, 14, 23, 40}},
      {"less than an eighth further: left", {6, 8, 10, 13, 16}, 9, 17, false, {6, 8, 10, 13, 16}},
      {"no further: left", {6, 8, 10}, 8, 8, false, {6, 8, 10}},
      {"no look to come", {6, 8, 10}, 10, 40, false, {6, 8, 10}},
      {"the last look a run away", {2, 3}, 2, 12, true, {2, 12}},
      {"not past the limit", {6, 8, 10}, 9, 5000, true, {6, 8, look_limit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookPlan plan = plan_of(c.looks);
    EXPECT_EQ(plan_stretch(&plan, c.runs, c.reach), c.moved);
    EXPECT_EQ(plan.looks, c.after);
    EXPECT_EQ(looks_fault(plan), "");
  }
}

TEST(RatioRule, PlanStepGoesOnUntilEveryCellIsDecidedAtALookOrTheLastLook) {
  const LookPlan plan = plan_of({6, 8, 10});
  RatioFamily open, decided;
  open.open = 2;
  struct Case {
    int runs;
    const RatioFamily& family;
    LookStep step;
    int next;
  };
  const Case cases[] = {
      {3, open, LOOK_STEP_GO_ON, 6},      {6, open, LOOK_STEP_GO_ON, 8},
      {6, decided, LOOK_STEP_DECIDED, 8}, {7, decided, LOOK_STEP_GO_ON, 8},  // between looks nothing new is decided
      {10, open, LOOK_STEP_LAST, 0},      {12, open, LOOK_STEP_LAST, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plan_step(plan, c.runs, c.family), c.step) << c.runs;
    EXPECT_EQ(plan_next_look(plan, c.runs), c.next) << c.runs;
  }
}

TEST(RatioText, TheFamilyLineSaysWhatTheReportStandsOn) {
  std::vector<RatioCell> cells = separated(10, 6);
  cells.push_back(cell_of(Rates(6, 0), runs_from(1000, 6)));  // nothing measured: not counted
  RatioFamily family = ratios_decide(cells, plan_single(6), 6);
  EXPECT_EQ(
      family_text(family, plan_single(6)),
      "Across this report's 10 cells, with a rank interval of each ratio and the 1-in-10 error split across them, "
      "chance alone puts some true ratio outside its interval, or calls some cell different where nothing "
      "differs, at most 10.0% of the time, and 8.7% for these run counts.");  // 10 x 8 / 924

  const LookPlan plan = plan_of({6, 8, 10, 13});
  for (size_t i = 0; i < 10; ++i) cells[i].a.resize(13, 2000), cells[i].b.resize(13, 1000);
  family = ratios_decide(cells, plan, 9);
  EXPECT_EQ(
      family_text(family, plan),
      "Across this report's 10 cells and the 4 looks of its plan (6 to 13 runs of each driver, the last taken "
      "at 8), with a rank interval of each ratio and the 1-in-10 error split across cells and looks, chance alone "
      "puts some true ratio outside its interval, or calls some cell different where nothing differs, at most "
      "10.0% of the time, wherever the series stopped.");
  EXPECT_EQ(look_text(family, plan),
            "look 2 of 4, after 9 runs of each driver: 0 of 10 cells still open (10 different, 0 the same within 5%)");

  family = ratios_decide(cells, plan, 5);
  EXPECT_EQ(family_text(family, plan),
            "5 runs each are short of this series' first planned look, at 6: no interval yet.");

  std::vector<RatioCell> none = {cell_of(Rates(3, 0), Rates(3, 0))};
  EXPECT_EQ(family_text(ratios_decide(none, plan_single(3), 3), plan_single(3)), "");
}

// The kept main job's runs, every cell's runs over its driver's median, both drivers' runs
// pooled: the spreads as measured here, skewed and, at 2 threads shared, two-humped.
struct Spreads {
  std::vector<std::vector<double>> compared;  // the 10 tm2/tm1 cells: state x threads
  std::vector<std::vector<double>> baseline;  // the 24 against a baseline: state x variant x (seq, threads)
};

bool spreads_read(Spreads* spreads, std::string* error) {
  const std::string folder = temp_folder_make("tv2-ratio-spreads");
  if (folder.empty()) return false;
  ProcessRun untar =
      process_run("/bin/tar", {"-xzf", std::string(REPORT_FIXTURE_DIR) + "/series.tar.gz", "-C", folder});
  bool ok = untar.exited && untar.status == 0;
  for (const char* dir : {"/runs", "/runs/private"}) {
    Series series;
    SeriesRead read = ok ? series_read(folder + dir, {"tm2", "tm1"}, &series) : SeriesRead{};
    if (!ok || !read.errors.empty() || series.runs != 6) {
      *error = untar.err + (read.errors.empty() ? "" : read.errors[0]);
      ok = false;
      break;
    }
    const size_t columns = series.variants[0].runs[0].lines[0].rates.size() + 1;  // seq, then each thread count
    std::vector<std::vector<double>> pooled(columns);
    for (const SeriesVariant& variant : series.variants) {
      for (size_t column = 0; column < columns; ++column) {
        std::vector<double> rates;
        for (const SeriesMember& run : variant.runs) {
          const ResultsLine& line = run.lines[0];
          rates.push_back(static_cast<double>(column == 0 ? line.seq_rate : line.rates[column - 1]));
        }
        const double median = stats_median(rates);
        for (double rate : rates) pooled[column].push_back(rate / median);
      }
    }
    for (size_t column = 1; column < columns; ++column) spreads->compared.push_back(pooled[column]);
    for (int variant = 0; variant < 2; ++variant)
      for (const std::vector<double>& column : pooled) spreads->baseline.push_back(column);
  }
  temp_folder_remove(folder);
  return ok;
}

constexpr int reports = TV2_SANITIZER_BUILD ? 300 : 1000;

// A report's cells as the simulations draw them: each side's runs a draw from its spread
// times its level, and a jitter of 2% (none where ties are wanted) on top.
struct DrawnCell {
  const std::vector<double>* spread;
  double a_level = 1, b_level = 1, jitter = 0.02;
  bool baseline = false;
};

std::vector<RatioCell> cells_drawn(const std::vector<DrawnCell>& drawn, int runs, std::mt19937_64& random) {
  std::vector<RatioCell> cells;
  for (const DrawnCell& d : drawn) {
    std::lognormal_distribution<double> jitter(0, d.jitter);
    auto draw = [&](double level, int count) {
      Rates rates;
      for (int i = 0; i < count; ++i) {
        const double shape = (*d.spread)[random() % d.spread->size()];
        rates.push_back(std::llround(1e7 * level * shape * (d.jitter > 0 ? jitter(random) : 1)));
      }
      return rates;
    };
    cells.push_back(
        cell_of(draw(d.a_level, runs), draw(d.b_level, d.baseline ? 6 : runs), d.baseline ? 5 : 0, d.baseline));
  }
  return cells;
}

// tv2runs --until-decided on drawn runs, stopping at the first look at which plan_step says
// so; returns the runs it stopped at, with the cells decided there. A decided cell stays
// decided (ADecidedCellStaysDecidedAsTheLooksGoOn), so that look is the one by which every
// cell was decided, or the last: deciding once at the last look finds it, without asking at
// every look on the way.
int until_decided(std::vector<RatioCell>& cells, const LookPlan& plan) {
  const int last = plan.looks.back();
  RatioFamily family = ratios_decide(cells, plan, last);
  int stop = last;
  if (family.open == 0) {
    stop = plan.looks.front();
    for (const RatioCell& cell : cells) stop = std::max(stop, cell.decided_at);
  }
  if (stop < last) family = ratios_decide(cells, plan, stop);
  EXPECT_NE(plan_step(plan, stop, family), LOOK_STEP_GO_ON) << stop;
  if (stop > plan.looks.front()) {
    const int before =
        plan.looks[static_cast<size_t>(std::find(plan.looks.begin(), plan.looks.end(), stop) - plan.looks.begin() - 1)];
    std::vector<RatioCell> earlier = cells;
    EXPECT_EQ(plan_step(plan, before, ratios_decide(earlier, plan, before)), LOOK_STEP_GO_ON) << before;
  }
  return stop;
}

bool any_different(const std::vector<RatioCell>& cells) {
  for (const RatioCell& cell : cells)
    if (cell.answer == ANSWER_FASTER || cell.answer == ANSWER_SLOWER) return true;
  return false;
}

// Whether every interval holds its true factor: the levels' ratio of its sides.
bool all_hold(const std::vector<RatioCell>& cells, const std::vector<DrawnCell>& drawn) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const double factor = drawn[i].a_level / drawn[i].b_level;
    if (cells[i].tested && (cells[i].low > factor * (1 + 1e-9) || cells[i].high < factor * (1 - 1e-9))) return false;
  }
  return true;
}

// The spreads and the plan every simulation shares, read once.
class RatioSimulation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (read_ok) return;  // each suite of the simulations asks; the fixture is read once
    std::string error;
    read_ok = spreads_read(&spreads, &error);
    read_error = error;
  }
  void SetUp() override {
    ASSERT_TRUE(read_ok) << read_error;
    ASSERT_EQ(spreads.compared.size(), 10u);
    ASSERT_EQ(spreads.baseline.size(), 24u);
    ASSERT_EQ(spreads.compared[0].size(), 12u);
    std::string error;
    ASSERT_TRUE(plan_make(6, 40, 5, &plan, &error)) << error;
  }
  static std::vector<DrawnCell> compared(double jitter) {
    std::vector<DrawnCell> drawn;
    for (const std::vector<double>& spread : spreads.compared) drawn.push_back({&spread, 1, 1, jitter, false});
    return drawn;
  }

  static Spreads spreads;
  static bool read_ok;
  static std::string read_error;
  LookPlan plan;
};

Spreads RatioSimulation::spreads;
bool RatioSimulation::read_ok = false;
std::string RatioSimulation::read_error;

struct NullCase {
  const char* name;
  bool with_baseline;
  double jitter;
  uint64_t seed;
};

void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }

class RatioNullSimulation : public RatioSimulation, public ::testing::WithParamInterface<NullCase> {};

// Nothing differs anywhere: at most 1 report in 10 calls any cell different, or has any
// interval away from 1, whatever look the series stopped at. The 24 cells against a
// baseline of 6 runs are those of the main job's second job on.
TEST_P(RatioNullSimulation, RarelyCallsAnyCellDifferentUnderTheLooks) {
  const NullCase& c = GetParam();
  std::mt19937_64 random(c.seed);
  std::vector<DrawnCell> drawn = compared(c.jitter);
  if (c.with_baseline)
    for (const std::vector<double>& spread : spreads.baseline) drawn.push_back({&spread, 1, 1, c.jitter, true});
  int called = 0, missed = 0, stopped_early = 0;
  for (int report = 0; report < reports; ++report) {
    std::vector<RatioCell> cells = cells_drawn(drawn, plan.looks.back(), random);
    stopped_early += until_decided(cells, plan) < plan.looks.back() ? 1 : 0;
    called += any_different(cells) ? 1 : 0;
    missed += all_hold(cells, drawn) ? 0 : 1;
  }
  RecordProperty("reports", reports);
  RecordProperty("any_cell_different", called);
  RecordProperty("any_interval_missing_1", missed);
  EXPECT_LE(called, reports / 10);
  EXPECT_LE(missed, reports / 10);
  EXPECT_EQ(stopped_early, 0);  // the two-humped cells stay open to the last look
}

INSTANTIATE_TEST_SUITE_P(Cases, RatioNullSimulation,
                         ::testing::Values(NullCase{"TheTenCells", false, 0.02, 20270128},
                                           NullCase{"TheTenAnd24AgainstABaseline", true, 0.02, 20270129},
                                           // On the kept rates alone, without the jitter: full of ties.
                                           NullCase{"TheTenCellsTied", false, 0, 20270130}),
                         [](const ::testing::TestParamInfo<NullCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The same null series re-tested with the whole error after every round, and stopped at
// the first cell called different: the bar is lost, as the simulation must be able to show.
TEST_F(RatioSimulation, APlainRetestAfterEachRoundLosesTheBar) {
  std::mt19937_64 random(20270131);  // NOLINT(cert-msc51-cpp): a fixed seed, so the simulation repeats
  const std::vector<DrawnCell> drawn = compared(0.02);
  int called = 0;
  const int retested = reports * 3 / 10;  // enough to show it
  for (int report = 0; report < retested; ++report) {
    std::vector<RatioCell> cells = cells_drawn(drawn, plan.looks.back(), random);
    for (int runs = plan.looks.front(); runs <= plan.looks.back(); ++runs) {
      ratios_decide(cells, plan_single(runs), runs);
      if (any_different(cells)) break;
    }
    called += any_different(cells) ? 1 : 0;
  }
  RecordProperty("reports", retested);
  RecordProperty("any_cell_different", called);
  EXPECT_GT(called, retested / 5);
}

struct RealCase {
  const char* name;
  double factor, spread;
  int last;  // the plan's last look: runs of each driver
  Answer answer;
  int at_least;  // of 1000
  uint64_t seed;
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RatioRealSimulation : public RatioSimulation, public ::testing::WithParamInterface<RealCase> {};

// One cell of the 10 differs, the others as measured: 2x with a 10% spread on each side is
// called faster, and 1.02x with a 3% spread the same within 5% by the plan's last look, the
// intervals holding their factors throughout. Looks from 6 to 40 runs of each driver find
// the sameness in about 82% of reports, 6 to 50 in about 92%: the test takes 50, so that
// the smaller count of a sanitizer build stays clear of the bar too.
TEST_P(RatioRealSimulation, IsFoundOnceTheBudgetAllows) {
  const RealCase& c = GetParam();
  std::string error;
  ASSERT_TRUE(plan_make(6, c.last, 5, &plan, &error)) << error;
  std::mt19937_64 random(c.seed);
  std::normal_distribution<double> unit(1, c.spread);
  std::vector<DrawnCell> drawn = compared(0.02);
  drawn[0].a_level = c.factor;
  int answered = 0, wrong_way = 0, missed = 0, runs = 0;
  for (int report = 0; report < reports; ++report) {
    std::vector<RatioCell> cells = cells_drawn(drawn, plan.looks.back(), random);
    for (size_t i = 0; i < cells[0].a.size(); ++i) {
      cells[0].a[i] = std::llround(1e7 * c.factor * unit(random));
      cells[0].b[i] = std::llround(1e7 * unit(random));
    }
    runs += until_decided(cells, plan);
    answered += cells[0].answer == c.answer ? 1 : 0;
    wrong_way += cells[0].answer == ANSWER_SLOWER ? 1 : 0;
    missed += all_hold(cells, drawn) ? 0 : 1;
  }
  RecordProperty("reports", reports);
  RecordProperty("answered", answered);
  RecordProperty("any_interval_missing", missed);
  RecordProperty("mean_runs", runs / reports);
  EXPECT_GE(answered, c.at_least * reports / 1000);
  EXPECT_EQ(wrong_way, 0);
  EXPECT_LE(missed, reports / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatioRealSimulation,
    ::testing::Values(RealCase{"TwiceWithTenPercent", 2, 0.1, 40, ANSWER_FASTER, 900, 20270132},
                      RealCase{"TwoPercentWithThreePercent", 1.02, 0.03, 50, ANSWER_SAME, 800, 20270133}),
    [](const ::testing::TestParamInfo<RealCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
