// The findings that open the report: each verdict named with its ratio, the runtimes that do not
// differ in one sentence with their range, the shared state against the sequential run, the
// private state's best, and a report without verdicts saying that no difference was found; the
// line transfers' regimes and pairs where a matrix was measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "findings_text.h"
#include "model_fixture.h"
#include "report_findings.h"
#include "report_folder.h"
#include "series_fixture.h"

namespace {

// The items of the report's Findings section, without their "- ".
std::vector<std::string> findings_of(const std::string& out) {
  std::vector<std::string> lines = text_lines(out), items;
  auto start = std::find(lines.begin(), lines.end(), "## Findings");
  if (start == lines.end()) return items;
  for (auto line = start + 1; line != lines.end() && line->rfind("## ", 0) != 0; ++line)
    if (line->rfind("- ", 0) == 0) items.push_back(line->substr(2));
  return items;
}

// tm1 and tm2 at 2 and 8 threads, one pass of 1000 iterations over two runs.
Series two_and_eight() {
  Series series;
  series.runs = 2;
  series.threads = {2, 8};
  for (const char* name : {"tm1", "tm2"}) {
    SeriesVariant variant;
    variant.name = name;
    for (int run = 0; run < 2; ++run) {
      ResultsLine line;
      line.n = 1000;
      line.seq_rate = 900;
      line.rates = {100, 50};
      variant.runs.push_back({std::string("rv2") + name + ".x.txt", {line}, {}});
    }
    series.variants.push_back(variant);
  }
  return series;
}

// The sentences of the findings that begin so.
std::vector<std::string> sentences_from(const ReportModel& model, const std::string& start) {
  std::vector<std::string> out;
  for (const std::string& sentence : findings_sentences(model))
    if (sentence.rfind(start, 0) == 0) out.push_back(sentence);
  return out;
}

// Pairs of one kind, a run the others cannot predict, a cell of each regime, then a run whose
// chunks did not run at once; nothing of it without a measured matrix.
TEST(TransfersFindings, RegimesAndPairsAsTheModelDecidedThem) {
  ReportModel model = model_of(two_and_eight());
  LineTransfers& t = model.transfers;
  t.present = t.measured = true;
  t.least_ns = 150;
  t.most_ns = 212.5;
  t.cells.resize(model.cells.size());
  std::vector<size_t> two;
  for (size_t i = 0; i < model.cells.size(); ++i) {
    const CellKey& key = model.cells[i].key;
    if (key.seq) continue;
    CellTransfers& c = t.cells[i];
    c.has = true;
    c.transfers = key.threads == 2 ? (key.variant == "tm1" ? 4.5 : 5.25) : 20;
    c.regime = key.threads == 2       ? TRANSFER_REGIME_PAIR
               : key.variant == "tm1" ? TRANSFER_REGIME_SERIALISED
                                      : TRANSFER_REGIME_NEITHER;
    if (key.threads == 2) two.push_back(i);
  }
  ASSERT_EQ(two.size(), 2u);
  auto run = [](size_t cell, int round, double ns, double work, bool predicted, double predicted_work) {
    PairRun r;
    r.cell = cell;
    r.round = round;
    r.latency_ns = ns;
    r.work = work;
    r.predicted = predicted;
    r.predicted_work = predicted_work;
    return r;
  };
  t.pair_runs = {run(two[0], 1, 160, 36, true, 30), run(two[0], 2, 210, 44, true, 47),
                 run(two[1], 1, 180, 40, false, 0)};

  model.findings = report_findings(model);
  EXPECT_EQ(sentences_from(model, "In line transfers"),
            (std::vector<std::string>{
                "In line transfers between the cores (one way 150.0 to 212.5 ns, measured in the series), the shared "
                "state's 2 cells at 2 threads are bound by line transfers between a core pair (4.50 to 5.25 transfers "
                "per iteration); 1 cell at 8 threads is serialised on the shared lines (20.0 transfers per iteration) "
                "and 1 cell at 8 threads is not paced by line transfers (20.0 transfers per iteration)."}));
  EXPECT_EQ(sentences_from(model, "At 2 threads"),
            (std::vector<std::string>{
                "At 2 threads, 3 traced runs were on pairs of one kind (tm1's rounds 1 and 2, tm2's round 1; 160.0 to "
                "210.0 ns one way) and an iteration cost them 36.0 to 44.0 times the sequential one, which their "
                "pairs predict as 30.0 to 47.0."}));

  // tm2's run took turns on the cores and its cell is not measured: both said apart, no figures.
  t.pair_runs[2].apart = true;
  t.cells[two[1]].regime = TRANSFER_REGIME_APART;
  model.findings = report_findings(model);
  EXPECT_EQ(sentences_from(model, "In line transfers"),
            (std::vector<std::string>{
                "In line transfers between the cores (one way 150.0 to 212.5 ns, measured in the series), the shared "
                "state's 1 cell at 2 threads is bound by line transfers between a core pair (4.50 transfers per "
                "iteration); 1 cell at 8 threads is serialised on the shared lines (20.0 transfers per iteration); 1 "
                "cell at 8 threads is not paced by line transfers (20.0 transfers per iteration) and 1 cell at 2 "
                "threads is not measured: its chunks did not run at once."}));
  EXPECT_EQ(sentences_from(model, "At 2 threads"),
            (std::vector<std::string>{
                "At 2 threads, 2 traced runs were on pairs of one kind (tm1's rounds 1 and 2; 160.0 to 210.0 ns one "
                "way) and an iteration cost them 36.0 to 44.0 times the sequential one, which their pairs predict as "
                "30.0 to 47.0; 1 traced run's chunks did not surely run at once (tm2's round 1) and an iteration cost "
                "it 40.0 times the sequential one, depending on how long they took turns, which its trace cannot "
                "tell: left out."}));

  // Both: the words agree with the count.
  t.cells[two[0]].regime = TRANSFER_REGIME_APART;
  model.findings = report_findings(model);
  ASSERT_EQ(sentences_from(model, "In line transfers").size(), 1u);
  EXPECT_TRUE(sentences_from(model, "In line transfers")[0].ends_with(
      " and 2 cells at 2 threads are not measured: their chunks did not run at once."))
      << sentences_from(model, "In line transfers")[0];

  t.measured = false;
  model.findings = report_findings(model);
  EXPECT_TRUE(sentences_from(model, "In line transfers").empty());
  EXPECT_TRUE(sentences_from(model, "At 2 threads").empty());
}

using ReportFindings = SeriesFolderTest;

TEST_F(ReportFindings, TooFewRunsSayNoDifferenceWasFoundAndWhatWouldAllowOne) {
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  // The findings follow the context lines; the report still opens with the machine.
  EXPECT_EQ(run.out.rfind("Machine: ", 0), 0u);
  EXPECT_LT(run.out.find("Start-up: "), run.out.find("## Findings"));
  EXPECT_LT(run.out.find("## Findings"), run.out.find("## 1000 iterations"));
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{
                "No difference between tm2 and tm1 was found: 3 runs each are too few for an interval across 3 cells; "
                "tv2runs 4 would do (tm2/tm1 0.323 to 1.67 across 3 cells).",
                "3 cells have nothing to compare: tm2 or tm1 has no run there that measured something.",
                "On shared state every parallel cell of 2 threads or more is at least as fast as the sequential run "
                "(speedup 1.00 to 3.10)."}))
      << run.out;
}

TEST_F(ReportFindings, VerdictsAreGroupedByWhatTheySay) {
  ASSERT_TRUE(series_fixture_clear(folder));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{
                "tm2 is faster than tm1 in 1 cell: 1.67 times tm1's rate at 4 threads (interval 1.54 to 1.95).",
                "tm2 is slower than tm1 in 1 cell: 0.551 times tm1's rate at 8 threads (interval 0.510 to 0.600).",
                "tm2 and tm1 are the same within 5% in the other cell (tm2/tm1 1.00).",
                "On shared state 1 of the 4 cells of 2 threads or more is slower than the sequential run (speedup "
                "0.675)."}))
      << run.out;
}

TEST_F(ReportFindings, SingleResultsFilesGiveNoVerdicts) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 400\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 800 800 1600\n\n"));
  std::filesystem::remove_all(report_folder_path(folder, "runs"));
  ToolRun run = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(findings_of(run.out),
            (std::vector<std::string>{"There are no verdicts: the report reads one results file of each driver, not a "
                                      "series of runs (tv2runs makes one).",
                                      "On shared state 1 of the 2 cells of 2 threads or more is slower than the "
                                      "sequential run (speedup 0.500)."}))
      << run.out;
}

// Every cell the same: the sentence speaks of them all, not of "any" of them, as the sentence
// that finds no difference does.
TEST_F(ReportFindings, EveryCellTheSameSaysAll) {
  struct Case {
    const char* threads;
    int slots;
    const char* where;
  };
  const Case cases[] = {
      {"1 2 4\n", 3, "in all 3 cells"}, {"1 4\n", 2, "in both cells"}, {"4\n", 1, "in the one cell compared"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threads);
    std::filesystem::remove_all(report_folder_path(folder, "runs"));
    std::filesystem::create_directory(report_folder_path(folder, "runs"));
    ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
    ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", c.threads));
    for (int run = 1; run <= 5; ++run) {
      // n, the sequential rate, then the same rate at every thread count, for tm1 and tm2 alike.
      std::string line = "1000 " + std::to_string(1000 + run);
      for (int slot = 0; slot < c.slots; ++slot) line.append(" ").append(std::to_string(2000 + run));
      for (const char* variant : {"tm1", "tm2"})
        ASSERT_TRUE(report_folder_write(folder, "runs/rv2" + std::string(variant) + "." + std::to_string(run) + ".txt",
                                        line + "\n\n"));
    }
    ToolRun run = report_tool_run(folder, {}, empty_path(folder));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> findings = findings_of(run.out);
    ASSERT_FALSE(findings.empty()) << run.out;
    EXPECT_EQ(findings[0], std::string("tm2 and tm1 are the same within 5% ") + c.where + " (tm2/tm1 1.00).")
        << run.out;
  }
}

}  // namespace
