// The rounds rule: the variance of the count of pairs when a round's two runs correlate,
// its sizes against the two-sample rule's, the correlation pooled over a report's cells, and,
// simulated through ratios_decide with fixed seeds, that the report-wide bar holds at every
// correlation and plan while real differences are still found; on the kept series, the
// intervals it gives beside the two-sample rule's at the same runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

#include "deciding_runs.h"
#include "look_plan_file.h"
#include "plan_steps.h"
#include "process_run.h"
#include "rank_interval.h"
#include "ratio_rule.h"
#include "round_interval.h"
#include "sanitizer_build.h"
#include "series_reader.h"
#include "series_stats.h"
#include "temp_folder.h"

#ifndef REPORT_FIXTURE_DIR
#error "REPORT_FIXTURE_DIR must name the folder of the kept main job"
#endif

namespace {

using Rates = std::vector<int64_t>;

TEST(RoundInterval, TheVarianceIsThatOfTheCountOfPairs) {
  // The count's variance over many drawn series of k rounds, beside the formula's.
  std::mt19937_64 random(20270201);  // NOLINT(cert-msc51-cpp): a fixed seed, so the check repeats
  std::normal_distribution<double> unit;
  for (size_t k : {3u, 6u, 12u})
    for (double r : {-0.9, -0.5, 0.0, 0.5, 0.9}) {
      const int series = 20000;
      double sum = 0, squares = 0;
      for (int s = 0; s < series; ++s) {
        std::vector<double> a(k), b(k);
        for (size_t i = 0; i < k; ++i) {
          const double one = unit(random), other = unit(random);
          a[i] = one;
          b[i] = r * one + std::sqrt(1 - r * r) * other;
        }
        double count = 0;
        for (double x : a)
          for (double y : b) count += x > y ? 1 : 0;
        sum += count;
        squares += count * count;
      }
      const double mean = sum / series, variance = squares / series - mean * mean;
      SCOPED_TRACE("k " + std::to_string(k) + ", r " + std::to_string(r));
      EXPECT_NEAR(mean, static_cast<double>(k * k) / 2, 0.05 * std::sqrt(variance));
      EXPECT_NEAR(round_variance(k, r) / variance, 1, 0.04);
    }
  EXPECT_DOUBLE_EQ(round_variance(6, 0), 39);  // 36 x 13 / 12
  // A round's two runs the same but for a coin: the crosswise pairs always one of two.
  EXPECT_NEAR(round_variance(6, 1), 6.0 / 4, 1e-9);
}

TEST(RoundInterval, WithoutCorrelationTheSizesAreTheTwoSampleOnes) {
  for (size_t k : {2u, 6u, 10u, 40u})
    for (size_t depth : {0u, 1u, 2u, 5u, 30u}) {
      SCOPED_TRACE("k " + std::to_string(k) + ", depth " + std::to_string(depth));
      EXPECT_NEAR(round_size(k, 0, depth), interval_size(k, k, depth), 1e-15);
    }
  // Pulled apart, a round's runs widen the count: larger sizes, a shallower depth; sharing
  // the noise, smaller up to the cap and no smaller beyond it.
  double apart = 0, shared = 0, capped = 0, beyond = 0, none = 0;
  const size_t d_none = round_depth(10, 0, 0.003, &none);
  const size_t d_apart = round_depth(10, -0.5, 0.003, &apart);
  const size_t d_shared = round_depth(10, 0.2, 0.003, &shared);
  const size_t d_capped = round_depth(10, round_correlation_cap, 0.003, &capped);
  EXPECT_EQ(round_depth(10, 0.9, 0.003, &beyond), d_capped);
  EXPECT_LT(d_apart, d_none);
  EXPECT_GT(d_shared, d_none);
  EXPECT_GE(d_capped, d_shared);
  for (double size : {none, apart, shared, capped, beyond}) {
    EXPECT_LE(size, 0.003);
    EXPECT_GT(size, 0);
  }
  EXPECT_GT(round_size(10, -0.5, 1), round_size(10, 0, 1));
  EXPECT_EQ(round_size(10, -0.5, 51), 1);  // beyond the middle nothing is excluded
}

TEST(RoundInterval, ARoundLosesOnlyItsOwnPair) {
  const RoundPairs pairs = round_pairs({10, 0, 30, 40, 50}, {11, 21, 0, 41, 51}, 4);
  EXPECT_EQ(pairs.a, (Rates{10, 40}));
  EXPECT_EQ(pairs.b, (Rates{11, 41}));
  struct Case {
    Rates a, b;
    double spearman;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {10, 20, 30, 40}, 1},
      {{1, 2, 3, 4}, {40, 30, 20, 10}, -1},
      {{1, 2, 3, 4, 5}, {3, 1, 5, 2, 4}, 0.3},          // ranks' products: 1 - 6 x 14 / 120
      {{1, 1, 2, 2}, {5, 6, 7, 8}, 0.894427190999916},  // ties by their mean ranks
      {{1, 2}, {2, 1}, 0},                              // too few rounds
      {{3, 3, 3}, {1, 2, 3}, 0},                        // a side without spread
  };
  for (const Case& c : cases) EXPECT_NEAR(round_spearman({c.a, c.b}), c.spearman, 1e-12) << c.a.size();
}

TEST(RoundInterval, TheCopulaIsReadFromTheMeanSpearmanCorrelation) {
  std::mt19937_64 random(20270202);  // NOLINT(cert-msc51-cpp): a fixed seed, so the check repeats
  std::normal_distribution<double> unit;
  for (size_t n : {4u, 6u, 20u})
    for (double r : {-0.5, 0.0, 0.3, 0.9}) {
      double sum = 0;
      const int series = 20000;
      for (int s = 0; s < series; ++s) {
        RoundPairs pairs;
        for (size_t i = 0; i < n; ++i) {
          const double one = unit(random), other = r * one + std::sqrt(1 - r * r) * unit(random);
          pairs.a.push_back(std::llround(1e6 * std::exp(one)));
          pairs.b.push_back(std::llround(1e6 * std::exp(other)));
        }
        sum += round_spearman(pairs);
      }
      EXPECT_NEAR(round_copula(sum / series, n), r, 0.02) << n << " rounds, r " << r;
    }
}

TEST(RoundInterval, TheCorrelationIsPooledOverTheCells) {
  // Ten cells of 6 rounds, one with its own far from the rest: at 6 rounds its own says
  // little, so it takes about the pool's; the same cells at 60 rounds differ beyond their
  // noise, and each keeps more of its own.
  std::vector<RoundCorrelation> few(10, {0.6, 6}), many(10, {0.6, 60});
  few[0].spearman = many[0].spearman = -0.6;
  const std::vector<double> from_few = round_correlations_pooled(few), from_many = round_correlations_pooled(many);
  EXPECT_NEAR(from_few[0], from_few[1], 0.1);
  EXPECT_GT(from_few[0], 0.2);
  EXPECT_LT(from_many[0], -0.4);
  EXPECT_DOUBLE_EQ(from_many[1], round_correlation_cap);
  // Alike cells: the pool less its standard error.
  const std::vector<double> alike = round_correlations_pooled(std::vector<RoundCorrelation>(10, {-0.4, 40}));
  const double pi = std::numbers::pi;
  const double z = std::atanh(6 / pi * std::asin(round_copula(-0.4, 40) / 2)) - std::sqrt(1.06 / 37 / 10) * 41 / 40;
  EXPECT_NEAR(alike[3], 2 * std::sin(pi * std::tanh(z) / 6), 1e-12);
  EXPECT_LT(alike[3], round_copula(-0.4, 40));
  // A cell of 3 rounds takes the pool; no cell of 4 rounds, no correlation.
  EXPECT_DOUBLE_EQ(round_correlations_pooled({{-0.4, 40}, {0.9, 3}})[1], round_correlations_pooled({{-0.4, 40}})[0]);
  EXPECT_EQ(round_correlations_pooled({{0.9, 3}, {0.9, 2}}), (std::vector<double>{0, 0}));
  // A side without spread says nothing of the correlation: it joins no pool.
  EXPECT_EQ(round_correlation({{5, 5, 5, 5, 5}, {1, 2, 3, 4, 5}}).rounds, 0u);
  EXPECT_EQ(round_correlation({{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}}).rounds, 5u);
  EXPECT_DOUBLE_EQ(round_correlation({{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}}).spearman, -1);
}

// Reads a kept series (a tar of its runs/ folder) into its tm2/tm1 cells: shared, then
// private, by thread count, each run i of both drivers being round i.
struct KeptCell {
  std::string name;
  Rates tm2, tm1;
};
struct Kept {
  std::vector<KeptCell> cells;
  LookPlan plan;
  int runs = 0;
};

bool kept_read(const std::string& tar, Kept* kept, std::string* error) {
  const std::string folder = temp_folder_make("tv2-kept-series");
  if (folder.empty()) return false;
  ProcessRun untar = process_run("/bin/tar", {"-xzf", tar, "-C", folder});
  bool ok = untar.exited && untar.status == 0;
  *error = untar.err;
  for (const char* dir : {"/runs", "/runs/private"}) {
    Series series;
    SeriesRead read = ok ? series_read(folder + dir, {"tm2", "tm1"}, &series) : SeriesRead{};
    if (!ok || !read.errors.empty() || series.variants.size() != 2) {
      *error += read.errors.empty() ? "" : read.errors[0];
      ok = false;
      break;
    }
    kept->runs = series.runs;
    for (size_t slot = 0; slot < series.threads.size(); ++slot) {
      KeptCell cell;
      cell.name =
          std::string(dir == std::string("/runs") ? "shared " : "private ") + std::to_string(series.threads[slot]);
      for (const SeriesMember& run : series.variants[0].runs) cell.tm2.push_back(run.lines[0].rates[slot]);
      for (const SeriesMember& run : series.variants[1].runs) cell.tm1.push_back(run.lines[0].rates[slot]);
      kept->cells.push_back(cell);
    }
  }
  std::string plan_error;
  if (ok && !looks_read(folder + "/runs/looks.txt", &kept->plan, &plan_error)) kept->plan = plan_single(kept->runs);
  temp_folder_remove(folder);
  return ok;
}

std::vector<RatioCell> kept_cells(const Kept& kept, bool in_rounds) {
  std::vector<RatioCell> cells;
  for (const KeptCell& k : kept.cells) {
    RatioCell cell;
    cell.a = k.tm2;
    cell.b = k.tm1;
    cell.n = 1;
    cell.in_rounds = in_rounds;
    cells.push_back(cell);
  }
  return cells;
}

double log_width(const RatioCell& cell) {
  return cell.low > 0 && std::isfinite(cell.high) ? std::log(cell.high / cell.low)
                                                  : std::numeric_limits<double>::infinity();
}

// The kept main jobs' series and the long one, at their own runs and plans, and the kept
// main job with ten rounds under the 3 looks a 90 s budget plans, at the last look and the
// first: the rounds rule's intervals beside the two-sample rule's. None more than 10% wider,
// the median narrower (but at that first look), some cell bounded.
TEST(RoundRule, OnTheKeptSeriesNoIntervalIsMuchWiderAndTheMiddleOneIsNarrower) {
  const std::string fixtures = std::string(REPORT_FIXTURE_DIR) + "/..";
  struct Case {
    const char* name;
    const char* tar;
    std::vector<int> looks;  // the series' own plan when empty
    int runs = 0;            // the series' own when 0
    bool narrower = true;    // the median width narrower, not only no wider
  };
  const Case cases[] = {
      {"main job", "/main-job/series.tar.gz", {}},
      {"main job, ceiling", "/main-job-ceiling/series.tar.gz", {}},
      {"main job, ceiling, 3 looks", "/main-job-ceiling/series.tar.gz", {6, 8, 10}},
      // The first look of those 3, where both are at their widest: the main job must bound
      // cells there already.
      {"main job, ceiling, first look", "/main-job-ceiling/series.tar.gz", {6, 8, 10}, 6, false},
      {"long series", "/long-69-rounds/series.tar.gz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kept kept;
    std::string error;
    ASSERT_TRUE(kept_read(fixtures + c.tar, &kept, &error)) << error;
    if (!c.looks.empty()) kept.plan.looks = c.looks;
    if (c.runs > 0) kept.runs = c.runs;
    std::vector<RatioCell> before = kept_cells(kept, false), after = kept_cells(kept, true);
    ratios_decide(before, kept.plan, kept.runs);
    const RatioFamily family = ratios_decide(after, kept.plan, kept.runs);
    std::vector<double> old_widths, new_widths;
    for (size_t i = 0; i < before.size(); ++i) {
      const double was = log_width(before[i]), is = log_width(after[i]);
      RecordProperty(std::string(c.name) + ": " + kept.cells[i].name,
                     std::to_string(was) + " -> " + std::to_string(is));
      EXPECT_LE(is, was * 1.10) << kept.cells[i].name;
      old_widths.push_back(was);
      new_widths.push_back(is);
    }
    if (c.narrower) {
      EXPECT_LT(stats_median(new_widths), stats_median(old_widths));
    }
    EXPECT_GT(family.bounded, 0u);
  }
}

// A simulated cell: each round's two runs a normal copula of correlation r, on log-normal
// runs of log-sd 0.12, or on the pooled runs of a kept cell (the two-humped shared 2
// threads) with a 2% jitter; a's runs times the factor.
struct SimCell {
  double factor = 1;
  const std::vector<double>* shape = nullptr;
  double sd = 0.12;
};

constexpr int reports = TV2_SANITIZER_BUILD ? 300 : 1000;

double from_shape(const std::vector<double>& shape, double z) {
  const double u = std::erfc(-z / std::sqrt(2.0)) / 2;
  return shape[std::min(shape.size() - 1, static_cast<size_t>(u * static_cast<double>(shape.size())))];
}

std::vector<RatioCell> rounds_drawn(const std::vector<SimCell>& drawn, const std::vector<double>& rs, int runs,
                                    bool in_rounds, std::mt19937_64& random) {
  std::normal_distribution<double> unit;
  std::vector<RatioCell> cells;
  for (size_t c = 0; c < drawn.size(); ++c) {
    const SimCell& d = drawn[c];
    const double r = rs[c];
    RatioCell cell;
    cell.n = 1;
    cell.in_rounds = in_rounds;
    for (int i = 0; i < runs; ++i) {
      const double one = unit(random), other = r * one + std::sqrt(1 - r * r) * unit(random);
      const double a = d.shape ? from_shape(*d.shape, one) * std::exp(0.02 * unit(random)) : std::exp(d.sd * one);
      const double b = d.shape ? from_shape(*d.shape, other) * std::exp(0.02 * unit(random)) : std::exp(d.sd * other);
      cell.a.push_back(std::llround(1e7 * d.factor * a));
      cell.b.push_back(std::llround(1e7 * b));
    }
    cells.push_back(cell);
  }
  return cells;
}

bool called_different(const RatioCell& cell) { return cell.answer == ANSWER_FASTER || cell.answer == ANSWER_SLOWER; }

bool holds(const RatioCell& cell, double factor) {
  return !cell.tested || (cell.low <= factor * (1 + 1e-9) && cell.high >= factor * (1 - 1e-9));
}

// The kept main job's shared 2-thread runs, both drivers' over their medians, sorted.
const std::vector<double>& two_humps() {
  static std::vector<double> shape;
  if (!shape.empty()) return shape;
  Kept kept;
  std::string error;
  if (!kept_read(std::string(REPORT_FIXTURE_DIR) + "/series.tar.gz", &kept, &error)) return shape;
  for (const KeptCell& cell : kept.cells) {
    if (cell.name != "shared 2") continue;
    for (const Rates* side : {&cell.tm2, &cell.tm1}) {
      const double median = stats_median(*side);
      for (int64_t rate : *side) shape.push_back(static_cast<double>(rate) / median);
    }
  }
  std::sort(shape.begin(), shape.end());
  return shape;
}

struct NullCase {
  const char* name;
  std::vector<double> r;  // each cell's correlation; one for all cells
  const char* plan;       // "6 to 40", "3 looks" (6 8 10), or "one look" at k
  int k;
};

void PrintTo(const NullCase& c, std::ostream* os) { *os << c.name; }

LookPlan plan_named(const char* name, int k) {
  LookPlan plan;
  std::string error;
  if (std::string(name) == "6 to 40") plan_make(6, 40, 5, &plan, &error);
  if (std::string(name) == "3 looks") plan_make(6, 10, 5, &plan, &error);
  if (std::string(name) == "one look") plan = plan_single(k);
  return plan;
}

// The correlations the long series measured (Spearman's, taken as the copulas'): shared 1,
// 8, 200 and 20000 threads, private 1 to 20000, and last the two-humped shared 2: cells that
// differ.
const std::vector<double> measured = {0.07, 0.03, 0.34, 0.58, 0.42, 0.48, 0.35, 0.51, 0.71, 0.74, -0.07};

// 10 log-normal cells and a two-humped one, each a factor from its own.
std::vector<SimCell> eleven(double factor = 1, double sd = 0.12) {
  std::vector<SimCell> drawn(10);
  drawn.push_back({1, &two_humps()});
  drawn[0].factor = factor;
  drawn[0].sd = sd;
  return drawn;
}

std::vector<double> each_cell(const std::vector<double>& r) {
  return r.size() == 1 ? std::vector<double>(11, r[0]) : r;
}

class RoundNullSimulation : public ::testing::TestWithParam<NullCase> {};

// Nothing differs: at most 1 report in 10 calls any cell different or has any interval
// away from 1, read at the plan's last look (a series that stops earlier takes fewer
// chances).
TEST_P(RoundNullSimulation, RarelyCallsAnyCellDifferentWhateverTheRoundsCorrelation) {
  const NullCase& c = GetParam();
  ASSERT_FALSE(two_humps().empty());
  const LookPlan plan = plan_named(c.plan, c.k);
  ASSERT_FALSE(plan.looks.empty());
  std::mt19937_64 random(std::hash<std::string>{}(c.name));  // NOLINT(cert-msc51-cpp): fixed per case
  int called = 0, missed = 0, bounded = 0;
  for (int report = 0; report < reports; ++report) {
    std::vector<RatioCell> cells = rounds_drawn(eleven(), each_cell(c.r), plan.looks.back(), true, random);
    const RatioFamily family = ratios_decide(cells, plan, plan.looks.back());
    called += std::any_of(cells.begin(), cells.end(), called_different) ? 1 : 0;
    missed += std::all_of(cells.begin(), cells.end(), [](const RatioCell& cell) { return holds(cell, 1); }) ? 0 : 1;
    bounded += static_cast<int>(family.bounded);
  }
  RecordProperty("any_cell_different", called);
  RecordProperty("any_interval_missing_1", missed);
  RecordProperty("cells_bounded", bounded);
  EXPECT_LE(called, reports / 10);
  EXPECT_LE(missed, reports / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundNullSimulation,
    ::testing::Values(
        NullCase{"ApartByHalf_6to40", {-0.5}, "6 to 40", 40}, NullCase{"ApartBy3Tenths_6to40", {-0.3}, "6 to 40", 40},
        NullCase{"Unrelated_6to40", {0}, "6 to 40", 40}, NullCase{"SharingBy3Tenths_6to40", {0.3}, "6 to 40", 40},
        NullCase{"SharingBy9Tenths_6to40", {0.9}, "6 to 40", 40}, NullCase{"AsMeasured_6to40", measured, "6 to 40", 40},
        NullCase{"ApartByHalf_3looks", {-0.5}, "3 looks", 10}, NullCase{"ApartBy3Tenths_3looks", {-0.3}, "3 looks", 10},
        NullCase{"Unrelated_3looks", {0}, "3 looks", 10}, NullCase{"SharingBy3Tenths_3looks", {0.3}, "3 looks", 10},
        NullCase{"SharingBy9Tenths_3looks", {0.9}, "3 looks", 10},
        NullCase{"AsMeasured_3looks", measured, "3 looks", 10},
        // One cell pulled apart among cells that share: the pool misleads it most.
        NullCase{
            "OneApartAmongSharing_3looks", {-0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, "3 looks", 10},
        NullCase{"ApartByHalf_6", {-0.5}, "one look", 6}, NullCase{"ApartBy3Tenths_6", {-0.3}, "one look", 6},
        NullCase{"SharingBy3Tenths_6", {0.3}, "one look", 6}, NullCase{"SharingBy9Tenths_6", {0.9}, "one look", 6},
        NullCase{"ApartByHalf_20", {-0.5}, "one look", 20}, NullCase{"SharingBy9Tenths_20", {0.9}, "one look", 20},
        NullCase{"ApartByHalf_40", {-0.5}, "one look", 40}, NullCase{"SharingBy9Tenths_40", {0.9}, "one look", 40}),
    [](const ::testing::TestParamInfo<NullCase>& param_info) { return std::string(param_info.param.name); });

// A series run as tv2runs runs one until decided: a cell's round costs it time, a decided cell
// leaves the rounds (its runs end at the look that decided it), and after every round the
// looks to come move out to where the budget reaches at the pace of the rounds since the cells
// last changed. Two costly cells of log-sd 0.01 are the same at the first look and leave, so
// the rounds get five times quicker and the later looks move out: the bar must still hold.
struct PacedSeries {
  std::vector<RatioCell> cells;
  LookPlan plan;
  int runs = 0;
  bool moved = false;
};

PacedSeries paced_series(const std::vector<double>& rs, std::mt19937_64& random) {
  std::vector<SimCell> drawn = eleven();
  drawn[0].sd = drawn[1].sd = 0.01;
  const std::vector<double> cost = {10, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const int most = 60;
  const double budget = 30 * 12;  // 12 first rounds
  PacedSeries series;
  series.cells = rounds_drawn(drawn, rs, most, true, random);
  std::vector<bool> open(drawn.size(), true);
  std::string error;
  plan_make(6, 12, 5, &series.plan, &error);
  double spent = 0, pace_from_s = 0;
  int pace_from_run = 0;
  for (int run = 1; run <= series.plan.looks.back(); ++run) {
    for (size_t i = 0; i < open.size(); ++i) spent += open[i] ? cost[i] : 0;
    series.runs = run;
    const double pace = (spent - pace_from_s) / (run - pace_from_run);
    if (plan_is_look(series.plan, run)) {
      const RatioFamily family = ratios_decide(series.cells, series.plan, run);
      if (plan_step(series.plan, run, family) != LOOK_STEP_GO_ON) break;
      bool changed = false;
      for (size_t i = 0; i < open.size(); ++i) {
        RatioCell& cell = series.cells[i];
        if (!open[i] || cell.answer == ANSWER_OPEN) continue;
        open[i] = false;
        changed = true;
        cell.a.resize(static_cast<size_t>(run));
        cell.b.resize(static_cast<size_t>(run));
        cell.left_rounds = true;
      }
      if (spent + pace * (plan_next_look(series.plan, run) - run) > budget) break;
      if (changed) {
        pace_from_run = run;
        pace_from_s = spent;
      }
    }
    const int reach = std::min(most, run + static_cast<int>((budget - spent) / pace));
    series.moved |= plan_stretch(&series.plan, run, reach);
  }
  ratios_decide(series.cells, series.plan, series.runs);
  return series;
}

class PacedNullSimulation : public ::testing::TestWithParam<NullCase> {};

TEST_P(PacedNullSimulation, TheLooksMovedOutByThePaceKeepTheBar) {
  const NullCase& c = GetParam();
  ASSERT_FALSE(two_humps().empty());
  std::mt19937_64 random(std::hash<std::string>{}(c.name));  // NOLINT(cert-msc51-cpp): fixed per case
  int called = 0, missed = 0, moved = 0, longer = 0, runs = 0;
  for (int report = 0; report < reports; ++report) {
    PacedSeries series = paced_series(each_cell(c.r), random);
    called += std::any_of(series.cells.begin(), series.cells.end(), called_different) ? 1 : 0;
    missed +=
        std::all_of(series.cells.begin(), series.cells.end(), [](const RatioCell& cell) { return holds(cell, 1); }) ? 0
                                                                                                                    : 1;
    moved += series.moved ? 1 : 0;
    longer += series.runs > 12 ? 1 : 0;
    runs += series.runs;
  }
  RecordProperty("runs_per_series", runs / reports);
  RecordProperty("any_cell_different", called);
  RecordProperty("any_interval_missing_1", missed);
  // The case is what it says: the looks moved, and the series ran past the first plan's end.
  EXPECT_GE(moved, reports * 9 / 10);
  EXPECT_GE(longer, reports * 9 / 10);
  EXPECT_LE(called, reports / 10);
  EXPECT_LE(missed, reports / 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacedNullSimulation,
                         ::testing::Values(NullCase{"ApartByHalf", {-0.5}, "", 0}, NullCase{"Unrelated", {0}, "", 0},
                                           NullCase{"SharingByHalf", {0.5}, "", 0},
                                           NullCase{"AsMeasured", measured, "", 0}),
                         [](const ::testing::TestParamInfo<NullCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The two-sample rule on the same rounds pulled apart: the bar is lost, as the simulation
// must be able to show.
TEST(RoundRule, TheTwoSampleRuleLosesTheBarWhenTheRoundsPullApart) {
  ASSERT_FALSE(two_humps().empty());
  std::mt19937_64 random(20270220);  // NOLINT(cert-msc51-cpp): a fixed seed, so the simulation repeats
  const LookPlan plan = plan_named("6 to 40", 40);
  int called = 0;
  for (int report = 0; report < reports; ++report) {
    std::vector<RatioCell> cells = rounds_drawn(eleven(), each_cell({-0.5}), 40, false, random);
    ratios_decide(cells, plan, 40);
    called += std::any_of(cells.begin(), cells.end(), called_different) ? 1 : 0;
  }
  RecordProperty("any_cell_different", called);
  EXPECT_GT(called, reports * 3 / 20);
}

struct RealCase {
  const char* name;
  double factor, sd;
  double r;
  const char* plan;
  int k;
  Answer answer;          // counted
  int at_least, at_most;  // of 1000
};

void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RoundRealSimulation : public ::testing::TestWithParam<RealCase> {};

// One cell of the eleven differs: 2x is called faster by 10 rounds under the 3 looks a
// main job plans; 1.10x and 0.90x are seldom the same within 5%, however long the series,
// while a cell alike within a 2% spread is found the same.
TEST_P(RoundRealSimulation, FindsADifferenceAndSeldomASamenessThatIsNot) {
  const RealCase& c = GetParam();
  ASSERT_FALSE(two_humps().empty());
  const LookPlan plan = plan_named(c.plan, c.k);
  std::mt19937_64 random(std::hash<std::string>{}(c.name));  // NOLINT(cert-msc51-cpp): fixed per case
  int answered = 0, missed = 0;
  for (int report = 0; report < reports; ++report) {
    std::vector<RatioCell> cells =
        rounds_drawn(eleven(c.factor, c.sd), each_cell({c.r}), plan.looks.back(), true, random);
    ratios_decide(cells, plan, plan.looks.back());
    answered += cells[0].answer == c.answer ? 1 : 0;
    missed += holds(cells[0], c.factor) ? 0 : 1;
  }
  RecordProperty("answered", answered);
  RecordProperty("interval_missing", missed);
  EXPECT_GE(answered, c.at_least * reports / 1000);
  EXPECT_LE(answered, c.at_most * reports / 1000);
  EXPECT_LE(missed, reports / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundRealSimulation,
    ::testing::Values(RealCase{"TwiceUnrelated", 2, 0.12, 0, "3 looks", 10, ANSWER_FASTER, 900, 1000},
                      RealCase{"TwiceApartByHalf", 2, 0.12, -0.5, "3 looks", 10, ANSWER_FASTER, 900, 1000},
                      RealCase{"TwiceSharing", 2, 0.12, 0.5, "3 looks", 10, ANSWER_FASTER, 900, 1000},
                      RealCase{"TenPercentUp_6to40", 1.1, 0.12, 0, "6 to 40", 40, ANSWER_SAME, 0, 100},
                      RealCase{"TenPercentDown_6to40", 0.9, 0.12, 0, "6 to 40", 40, ANSWER_SAME, 0, 100},
                      RealCase{"TenPercentUpSharing_40", 1.1, 0.12, 0.9, "one look", 40, ANSWER_SAME, 0, 100},
                      RealCase{"TenPercentDownApart_40", 0.9, 0.12, -0.5, "one look", 40, ANSWER_SAME, 0, 100},
                      // Near the margin, spread as little as a 1.10x would need to pass for the same.
                      RealCase{"SixPercentUpTight_40", 1.06, 0.01, 0.3, "one look", 40, ANSWER_SAME, 0, 100},
                      RealCase{"AlikeWithTwoPercent_6to40", 1, 0.02, 0.3, "6 to 40", 40, ANSWER_SAME, 800, 1000}),
    [](const ::testing::TestParamInfo<RealCase>& param_info) { return std::string(param_info.param.name); });

struct DecidingCase {
  const char* name;
  double factor, sd, r;
};

void PrintTo(const DecidingCase& c, std::ostream* os) { *os << c.name; }

class RoundDecidingSimulation : public ::testing::TestWithParam<DecidingCase> {};

// A cell open after 10 rounds says what would decide it; a new series of that many runs of
// each driver decides it in about deciding_share of reports (4 in 5): at least 2 in 3 and
// at most 49 in 50, the estimate it stood on being 10 rounds' own (cells still open are those
// whose estimate lies nearer the edge than their ratio, so more are decided than promised);
// a series of half as many decides fewer than promised.
TEST_P(RoundDecidingSimulation, ACellIsDecidedAtThePredictedRunsAboutAsOftenAsPromised) {
  const DecidingCase& c = GetParam();
  ASSERT_FALSE(two_humps().empty());
  std::mt19937_64 random(std::hash<std::string>{}(c.name));  // NOLINT(cert-msc51-cpp): fixed per case
  const int tries = 300;  // the sanitizer builds too: a third or so stay open to be predicted
  int predicted = 0, decided = 0, as_predicted = 0, decided_at_half = 0, runs = 0;
  for (int t = 0; t < tries; ++t) {
    std::vector<RatioCell> first = rounds_drawn(eleven(c.factor, c.sd), each_cell({c.r}), 10, true, random);
    ratios_decide(first, plan_single(10), 10);
    if (first[0].answer != ANSWER_OPEN || first[0].deciding.runs == 0) continue;
    ++predicted;
    const int k = first[0].deciding.runs;
    runs += k;
    std::vector<RatioCell> then = rounds_drawn(eleven(c.factor, c.sd), each_cell({c.r}), k, true, random);
    ratios_decide(then, plan_single(k), k);
    decided += then[0].answer != ANSWER_OPEN ? 1 : 0;
    as_predicted += then[0].answer == first[0].deciding.answer ? 1 : 0;
    // And half as many runs would not do as well.
    const int fewer = std::max(11, k / 2);
    std::vector<RatioCell> half = rounds_drawn(eleven(c.factor, c.sd), each_cell({c.r}), fewer, true, random);
    ratios_decide(half, plan_single(fewer), fewer);
    decided_at_half += half[0].answer != ANSWER_OPEN ? 1 : 0;
  }
  RecordProperty("predicted", predicted);
  RecordProperty("decided", decided);
  RecordProperty("decided_as_predicted", as_predicted);
  RecordProperty("decided_at_half", decided_at_half);
  RecordProperty("mean_runs", predicted > 0 ? runs / predicted : 0);
  ASSERT_GT(predicted, 50);
  EXPECT_GE(decided, predicted * 2 / 3);
  EXPECT_LE(decided, predicted * 49 / 50);
  EXPECT_LT(decided_at_half, predicted * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundDecidingSimulation,
                         ::testing::Values(DecidingCase{"FifteenPercentUp", 1.15, 0.12, 0.3},
                                           DecidingCase{"TenPercentDownApart", 0.9, 0.12, -0.3},
                                           DecidingCase{"AlikeWithThreePercent", 1, 0.03, 0.3},
                                           DecidingCase{"TwoPercentUpWithTwo", 1.02, 0.02, 0}),
                         [](const ::testing::TestParamInfo<DecidingCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(DecidingRuns, TheRoomTheEstimateLeavesSetsTheRuns) {
  EXPECT_NEAR(normal_upper_quantile(0.025), 1.959964, 1e-6);
  EXPECT_NEAR(normal_upper_quantile(0.8), -0.841621, 1e-6);
  // Six rounds of a cell spread 10% about 1.3, and about 1.02 and 1.0: the first is far from
  // 1, so fewer runs decide it than the one near the margin; at 1.0 with no margin nothing
  // does.
  const Rates b = {1000, 1100, 900, 1050, 950, 1000};
  auto times = [&](double f) {
    Rates a;
    for (size_t i = 0; i < b.size(); ++i) a.push_back(std::llround(f * static_cast<double>(b[(i + 2) % b.size()])));
    return a;
  };
  const DecidingRuns far = deciding_runs(times(1.3), b, true, 0, false, 1.3, 0, 5, 11);
  const DecidingRuns near = deciding_runs(times(1.02), b, true, 0, false, 1.02, 0, 5, 11);
  const DecidingRuns alike = deciding_runs(times(1.0), b, true, 0, false, 1.0, 0, 5, 11);
  EXPECT_EQ(far.answer, ANSWER_FASTER);
  EXPECT_EQ(near.answer, ANSWER_SAME);
  EXPECT_EQ(alike.answer, ANSWER_SAME);
  EXPECT_GT(far.runs, 6);
  EXPECT_LT(far.runs, near.runs);
  EXPECT_LT(alike.runs, near.runs);
  EXPECT_EQ(deciding_runs(times(1.0), b, true, 0, false, 1.0, 0, 0, 11).runs, 0);
  // Sharing the rounds' noise narrows, so fewer runs do.
  EXPECT_LT(deciding_runs(times(1.02), b, true, 0.5, false, 1.02, 0, 5, 11).runs, near.runs);
  // Against a fixed baseline of 6 runs the baseline's own spread stays: a difference of 8%
  // beyond the least change of 5% cannot be shown, however many runs the series adds.
  EXPECT_EQ(deciding_runs(times(1.08), b, false, 0, true, 1.08, 5, 5, 11).runs, 0);
  EXPECT_GT(deciding_runs(times(1.5), b, false, 0, true, 1.5, 5, 5, 11).runs, 0);

  // A series of the open cells: the most runs any needs, and how many some count decides.
  std::vector<RatioCell> cells(4);
  cells[0].answer = cells[1].answer = cells[2].answer = ANSWER_OPEN;
  cells[0].deciding = {150, ANSWER_SAME};
  cells[1].deciding = {40, ANSWER_FASTER};
  cells[3].answer = ANSWER_FASTER;
  cells[3].deciding = {900, ANSWER_SAME};  // decided: not counted
  const DecidingSeries series = deciding_series(cells);
  EXPECT_EQ(series.runs, 150);
  EXPECT_EQ(series.open, 3u);
  EXPECT_EQ(series.decided, 2u);
}

}  // namespace
