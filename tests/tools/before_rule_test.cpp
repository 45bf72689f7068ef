// Now against before, simulated through the model with fixed seeds, as the ratio simulations
// are: series of the main job's shape (shared 1 2 8 200 20000 threads, private 1 2 8 15 200
// 20000), both builds' drivers in the same rounds, decided by model_verdicts_decide under the
// report's one bar, tm2/tm1 and now/before together.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "look_plan_file.h"
#include "model_verdicts.h"
#include "plan_steps.h"
#include "report_model.h"
#include "sanitizer_build.h"

namespace {

constexpr int reports = TV2_SANITIZER_BUILD ? 300 : 1000;

const std::vector<int32_t> shared_threads = {1, 2, 8, 200, 20000};
const std::vector<int32_t> private_threads = {1, 2, 8, 15, 200, 20000};

// How the build before differs from ours, and how a round's runs share its noise.
struct Draw {
  double tm2_before = 1, tm1_before = 1;  // the before build's rates over ours
  double r = 0;                           // a cell's run now and its run before in a round: their correlation
  double sd = 0.12;                       // each run's log-sd
};

// One variant's members of one state: K runs of one pass of n iterations; the parallel rates of
// round i from now[i][slot].
SeriesVariant variant_of(const char* name, const std::vector<std::vector<int64_t>>& rounds) {
  SeriesVariant variant{name, {}};
  for (size_t i = 0; i < rounds.size(); ++i) {
    ResultsLine line;
    line.n = 1000000;
    line.seq_rate = 10000000;
    line.rates = rounds[i];
    line.line_number = 1;
    variant.runs.push_back({"rv2" + std::string(name) + "." + std::to_string(i + 1) + ".txt", {line}, {}});
  }
  return variant;
}

Series series_of(const std::vector<int32_t>& threads, int runs) {
  Series series;
  series.runs = runs;
  series.iterations = {1000000};
  series.thread_list = threads;
  series.threads = threads;
  return series;
}

// Both builds' series of both states drawn for k rounds, and the model of them decided under plan.
ReportModel report_drawn(const Draw& d, int k, const LookPlan& plan, std::mt19937_64& random) {
  std::normal_distribution<double> unit;
  ReportInput input;
  input.in_series = true;
  std::string error;
  struct StateDraw {
    const std::vector<int32_t>* threads;
    StateInput *now, *before;
  };
  for (const StateDraw& s : {StateDraw{&shared_threads, &input.shared, &input.before},
                             StateDraw{&private_threads, &input.priv, &input.before_priv}}) {
    Series now = series_of(*s.threads, k), before = series_of(*s.threads, k);
    for (const auto& [name, factor] : {std::pair{"tm1", d.tm1_before}, {"tm2", d.tm2_before}}) {
      std::vector<std::vector<int64_t>> ours(k), theirs(k);
      for (int i = 0; i < k; ++i)
        for (size_t slot = 0; slot < s.threads->size(); ++slot) {
          const double one = unit(random), other = d.r * one + std::sqrt(1 - d.r * d.r) * unit(random);
          const double base = 1e7 / (1 + static_cast<double>(slot));
          ours[static_cast<size_t>(i)].push_back(std::llround(base * std::exp(d.sd * one)));
          theirs[static_cast<size_t>(i)].push_back(std::llround(base * factor * std::exp(d.sd * other)));
        }
      now.variants.push_back(variant_of(name, ours));
      before.variants.push_back(variant_of(name, theirs));
    }
    EXPECT_TRUE(state_input_make(now, "runs", s.now, &error)) << error;
    EXPECT_TRUE(state_input_make(before, "runs/against", s.before, &error)) << error;
  }
  ReportModel model = report_model_build(input);
  model.plan = plan;
  model_verdicts_decide(&model);
  return model;
}

bool is_different(const CellVerdict& verdict) {
  return verdict.compared && (verdict.decided.answer == ANSWER_FASTER || verdict.decided.answer == ANSWER_SLOWER);
}

struct Called {
  size_t tm2_different = 0, tm1_different = 0, tm2_cells = 0, tm1_cells = 0;
  size_t runtime_different = 0;  // tm2/tm1: the same builds drawn alike, so nothing differs there either
};

Called called_of(const ReportModel& model) {
  Called c;
  for (const ModelCell& cell : model.cells) {
    c.runtime_different += is_different(cell.runtime) ? 1 : 0;
    if (!cell.before.compared) continue;
    const Answer answer = cell.before.decided.answer;
    const bool different = answer == ANSWER_FASTER || answer == ANSWER_SLOWER;
    if (cell.key.variant == run_variant_tm2.name) {
      ++c.tm2_cells;
      c.tm2_different += different ? 1 : 0;
    } else {
      ++c.tm1_cells;
      c.tm1_different += different ? 1 : 0;
    }
  }
  return c;
}

struct BeforeCase {
  const char* name;
  Draw draw;
  const char* plan;  // "one look" at k, or "6 to 40"
  int k;
};

void PrintTo(const BeforeCase& c, std::ostream* os) { *os << c.name; }

LookPlan plan_of(const BeforeCase& c) {
  LookPlan plan = plan_single(c.k);
  std::string error;
  if (std::string(c.plan) == "6 to 40") {
    EXPECT_TRUE(plan_make(6, 40, 5, &plan, &error)) << error;
  }
  return plan;
}

class BeforeUntouched : public ::testing::TestWithParam<BeforeCase> {};

// A build against an untouched copy of itself: no cell called different in at least 9 reports
// in 10, at every correlation of a round's two runs; tm2 and tm1 drawn alike, no answer of the
// report, now/before or tm2/tm1, may call one.
TEST_P(BeforeUntouched, NoCellIsCalledDifferentInNineReportsOfTen) {
  const BeforeCase& c = GetParam();
  std::mt19937_64 random(20270103);  // NOLINT(cert-msc51-cpp): a fixed seed, so the check repeats
  const LookPlan plan = plan_of(c);
  int clean = 0;
  for (int report = 0; report < reports; ++report) {
    const Called called = called_of(report_drawn(c.draw, c.k, plan, random));
    ASSERT_EQ(called.tm2_cells + called.tm1_cells, 22u);
    clean += called.tm2_different + called.tm1_different + called.runtime_different == 0 ? 1 : 0;
  }
  RecordProperty("clean_reports", clean);
  EXPECT_GE(clean, reports * 9 / 10) << clean << " of " << reports;
}

INSTANTIATE_TEST_SUITE_P(Cases, BeforeUntouched,
                         ::testing::Values(BeforeCase{"Unrelated_10", {1, 1, 0}, "one look", 10},
                                           BeforeCase{"ApartBy3Tenths_10", {1, 1, -0.3}, "one look", 10},
                                           BeforeCase{"ApartByHalf_10", {1, 1, -0.5}, "one look", 10},
                                           BeforeCase{"SharingBy3Tenths_10", {1, 1, 0.3}, "one look", 10},
                                           BeforeCase{"SharingBy9Tenths_10", {1, 1, 0.9}, "one look", 10},
                                           BeforeCase{"ApartBy3Tenths_6to40", {1, 1, -0.3}, "6 to 40", 40},
                                           BeforeCase{"SharingBy3Tenths_6to40", {1, 1, 0.3}, "6 to 40", 40}),
                         [](const ::testing::TestParamInfo<BeforeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

class BeforeSlowed : public ::testing::TestWithParam<BeforeCase> {};

// A copy with one variant's parallel program twice as slow, at 10 runs of each driver: every
// cell of that variant called faster now, no cell of the other called different, in at least 9
// reports in 10.
TEST_P(BeforeSlowed, EveryCellOfTheSlowedVariantIsFasterNowAndNoneOfTheOther) {
  const BeforeCase& c = GetParam();
  std::mt19937_64 random(20270104);  // NOLINT(cert-msc51-cpp): a fixed seed, so the check repeats
  const bool tm2_slowed = c.draw.tm2_before < 1;
  int right = 0;
  for (int report = 0; report < reports; ++report) {
    const ReportModel model = report_drawn(c.draw, c.k, plan_of(c), random);
    size_t slowed_faster = 0, slowed_cells = 0, other_different = 0;
    for (const ModelCell& cell : model.cells) {
      if (!cell.before.compared) continue;
      const Answer answer = cell.before.decided.answer;
      if ((cell.key.variant == run_variant_tm2.name) == tm2_slowed) {
        ++slowed_cells;
        slowed_faster += answer == ANSWER_FASTER ? 1 : 0;
      } else {
        other_different += answer == ANSWER_FASTER || answer == ANSWER_SLOWER ? 1 : 0;
      }
    }
    ASSERT_EQ(slowed_cells, 11u);
    right += slowed_faster == slowed_cells && other_different == 0 ? 1 : 0;
  }
  RecordProperty("right_reports", right);
  EXPECT_GE(right, reports * 9 / 10) << right << " of " << reports;
}

INSTANTIATE_TEST_SUITE_P(Cases, BeforeSlowed,
                         ::testing::Values(BeforeCase{"Tm2TwiceAsSlow_10", {0.5, 1, 0}, "one look", 10},
                                           BeforeCase{"Tm1TwiceAsSlow_10", {1, 0.5, 0}, "one look", 10},
                                           BeforeCase{"Tm2TwiceAsSlowApart_10", {0.5, 1, -0.3}, "one look", 10}),
                         [](const ::testing::TestParamInfo<BeforeCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
