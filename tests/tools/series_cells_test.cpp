// A series arranged by cell: passes from members of unequal length, cells numbered where a
// list repeats a count, and matching against a baseline however large the series.
#include <gtest/gtest.h>

#include "baseline_section.h"
#include "cell_text.h"
#include "model_verdicts.h"
#include "plan_steps.h"
#include "report_model.h"
#include "sanitizer_build.h"
#include "verdict_reading.h"
#include "verdict_text.h"

namespace {

ResultsLine line_of(int32_t n, int64_t seq, std::vector<int64_t> rates) {
  ResultsLine line;
  line.n = n;
  line.seq_rate = seq;
  line.rates = std::move(rates);
  return line;
}

TEST(SeriesCells, AMemberThatStopsEarlyLeavesTheLaterPassesToTheOthers) {
  Series series;
  series.runs = 3;
  series.threads = {2};
  SeriesVariant tm1{"tm1", {}};
  tm1.runs.push_back({"rv2tm1.1.txt", {line_of(1000, 10, {20}), line_of(2000, 11, {21})}, {}});
  tm1.runs.push_back({"rv2tm1.2.txt", {line_of(1000, 12, {22}), line_of(2000, 13, {23})}, {}});
  tm1.runs.push_back({"rv2tm1.3.txt", {line_of(1000, 14, {24})}, {}});  // the last one stops after one pass
  series.variants = {tm1};
  std::vector<SeriesPass> passes;
  std::string error;
  ASSERT_TRUE(series_passes(series, &passes, &error)) << error;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[1].n, 2000);
  // The third run counts as failed there, in its place: the runs stay in run order.
  EXPECT_EQ(passes[1].variants[0].seq, (std::vector<int64_t>{11, 13, 0}));
  EXPECT_EQ(passes[1].variants[0].par[0], (std::vector<int64_t>{21, 23, 0}));
  EXPECT_EQ(passes[0].variants[0].seq, (std::vector<int64_t>{10, 12, 14}));
}

// A run whose round ran fewer thread counts gives each rate to its own place, and the
// places it did not run no run: a cell's runs are those of the rounds that ran it.
TEST(SeriesCells, ARoundThatRanFewerCountsGivesEachRateItsPlace) {
  Series series;
  series.runs = 2;
  series.threads = {2, 4, 2};
  SeriesVariant tm1{"tm1", {}};
  tm1.runs.push_back({"rv2tm1.1.txt", {line_of(1000, 10, {20, 40, 21})}, {0, 1, 2}});
  tm1.runs.push_back({"rv2tm1.2.txt", {line_of(1000, 12, {23})}, {2}});
  series.variants = {tm1};
  std::vector<SeriesPass> passes;
  std::string error;
  ASSERT_TRUE(series_passes(series, &passes, &error)) << error;
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].variants[0].seq, (std::vector<int64_t>{10, 12}));
  EXPECT_EQ(passes[0].variants[0].par, (std::vector<std::vector<int64_t>>{{20}, {40}, {21, 23}}));
}

TEST(SeriesCells, AnEvenCountShowsItsMedianRounded) {
  bool noisy = false;
  ModelCell cell;
  cell.key.n = 5000;
  cell.rates = {1000, 1001};
  cell.figures = cell_figures(cell.rates, cell.key.n);
  EXPECT_EQ(cell_text(cell, &noisy), "1001 [1000-1001]");
  EXPECT_FALSE(noisy);
}

TEST(RuntimeCompare, FailedRunsAreLeftOutOfTheComparison) {
  // tm1's failed run (0) must not pull its median down (3200 with it, 3250 without) nor
  // stand below every run of tm2, which would take the verdict away.
  std::vector<RatioCell> cells(1);
  cells[0].a = {1000, 1001, 1002, 999, 1000, 1003};
  cells[0].b = {3000, 0, 3100, 3200, 3300, 3400, 3500};
  cells[0].n = 5000;
  ratios_decide(cells, plan_single(7), 7);
  CellVerdict verdict;
  verdict.compared = true;
  verdict.decided = cells[0];
  verdict.reading = verdict_reading(cells[0], cell_figures(cells[0].a, 5000), cell_figures(cells[0].b, 5000), true);
  EXPECT_EQ(compare_text(verdict, "tm2", 5).substr(0, 17), "0.308, tm2 slower");
}

ModelCell cell_of(const std::string& variant, int32_t n, int32_t threads, std::vector<int64_t> rates) {
  ModelCell cell;
  cell.key.variant = variant;
  cell.key.n = n;
  cell.key.seq = threads == 0;
  cell.key.threads = threads;
  cell.rates = std::move(rates);
  cell.figures = cell_figures(cell.rates, n);
  return cell;
}

void cells_number(std::vector<ModelCell>* cells) {
  std::vector<CellKey*> keys;
  for (ModelCell& cell : *cells) keys.push_back(&cell.key);
  cell_keys_number(keys);
}

TEST(SeriesCells, RepeatedKeysAreNumberedInOrder) {
  std::vector<ModelCell> cells = {cell_of("tm1", 10, 4, {}), cell_of("tm1", 10, 1, {}), cell_of("tm1", 10, 4, {}),
                                  cell_of("tm2", 10, 4, {}), cell_of("tm1", 10, 0, {}), cell_of("tm1", 10, 4, {})};
  cells_number(&cells);
  std::vector<int> occurrences;
  for (const ModelCell& cell : cells) occurrences.push_back(cell.key.occurrence);
  EXPECT_EQ(occurrences, (std::vector<int>{0, 0, 1, 0, 0, 2}));
}

// A results file of many passes gives a series of hundreds of thousands of cells; numbering
// them and meeting each with its baseline cell must not cost the square of their count.
TEST(SeriesCells, AHugeSeriesIsNumberedAndComparedInTime) {
  // A sanitizer slows every step some tenfold: a fifth of the cells still shows a square.
  constexpr int passes = TV2_SANITIZER_BUILD ? 20000 : 100000;
  ReportModel model;
  model.shared.runs = model.baseline_runs = 1;
  model.has_baseline = true;
  model.baseline_path = "b.json";
  for (int p = 0; p < passes; ++p) {
    // Every pass twice in the list, so every key comes twice.
    for (int twice = 0; twice < 2; ++twice) {
      model.cells.push_back(cell_of("tm1", p % 1000, 0, {1000}));
      model.cells.push_back(cell_of("tm2", p % 1000, 4, {2000}));
      model.baseline_cells.push_back(cell_of("tm1", p % 1000, 0, {1000}));
    }
  }
  cells_number(&model.cells);
  cells_number(&model.baseline_cells);
  EXPECT_EQ(model.cells.back().key.occurrence, 2 * passes / 1000 - 1);
  model_baseline_match(&model);
  model_verdicts_decide(&model);
  std::string section = baseline_section(model);
  size_t rows = 0;
  for (size_t at = section.find("\n| tm1 | "); at != std::string::npos; at = section.find("\n| tm1 | ", at + 1)) ++rows;
  EXPECT_EQ(rows, 2u * passes);
  EXPECT_NE(section.find("Only now, not in the baseline: tm2 0 iterations 4 threads; "), std::string::npos);
}

}  // namespace
