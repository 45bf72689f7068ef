// The line transfers in the report of a kept main job's series with matrices added beside its
// traces: the part of the report they make, with everything else as the series reports without
// them; a machine with nothing to measure said so; the JSON carrying it and still read back as
// a baseline; a matrix that cannot be read named and left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "process_run.h"
#include "report_folder.h"
#include "transfers_fixture.h"

#ifndef REPORT_FIXTURE_DIR
#error "REPORT_FIXTURE_DIR must name the folder of the kept main job"
#endif

namespace {

using Json = nlohmann::json;

// Compares two runs of the report tool on the same unpacked series: SetUp unpacks it and keeps the
// report made before any matrix exists, then a test writes the matrices under runs/ and reports
// again. part_split cuts the second report into the transfers' part, the findings on them and the
// rest, so that a test can hold the rest against the first report byte for byte. That works only
// when both runs get the same arguments and the first comes before the matrices are written. The
// helpers that assert are void and must be called inside ASSERT_NO_FATAL_FAILURE.
class ReportTransfers : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only; without this check the
    // unpacking would go on in a folder that may not be ready.
    if (HasFatalFailure()) return;
    ProcessRun untar = process_run(
        "/bin/tar", {"-xzf", std::string(REPORT_FIXTURE_DIR) + "/series.tar.gz", "-C", report_folder_path(folder, "")});
    ASSERT_TRUE(untar.exited && untar.status == 0) << untar.err;
    // Taken while runs/ holds no matrix a test has written. A test that compares with it passes
    // these same arguments, or the baseline's part would differ too.
    without = report({"--baseline", "tv2-report.prev.json", "."});
    ASSERT_EQ(without.status, 0) << without.err;
  }

  // The status is left to the caller, since an unreadable matrix is expected to give 1 with a
  // report still printed. Paths in args are relative to the series' folder, as with "." and
  // "report.json".
  ToolRun report(const std::vector<std::string>& args) { return report_tool_run(folder, args, empty_path(folder)); }

  // An ASSERT here leaves only this helper, so a caller that does not check for a fatal failure
  // would go on to report with a matrix missing.
  void matrices_write(const std::string& before, const std::string& after) {
    ASSERT_TRUE(report_folder_write(folder, "runs/transfers.before.txt", before));
    ASSERT_TRUE(report_folder_write(folder, "runs/transfers.after.txt", after));
  }

  // The report's part on the transfers, and the report without it nor the findings' items
  // on them (found, when given).
  static void part_split(const std::string& out, std::string* part, std::string* rest, std::string* found = nullptr) {
    const size_t start = out.find("## Line transfers between the cores\n");
    ASSERT_NE(start, std::string::npos) << out;
    // The search begins on the heading's own first #, and the pattern needs a newline before it,
    // so the match is the next heading. Some part must follow the transfers' one, or the assertion
    // below fails.
    const size_t end = out.find("\n## ", start);
    ASSERT_NE(end, std::string::npos) << out;
    *part = out.substr(start, end + 1 - start);
    // end is the newline before the next heading. It goes with the part, and the rest resumes at
    // the ## after it, so no character is lost or doubled at the cut.
    const std::string others = out.substr(0, start) + out.substr(end + 1);
    rest->clear();
    std::string taken;
    // Each line gets its newline back and goes to one side by its opening words. The report
    // without matrices is not filtered this way, so a findings item worded otherwise stays in the
    // rest and breaks the comparison.
    for (const std::string& line : text_lines(others))
      (line.rfind("- In line transfers between the cores", 0) == 0 || line.rfind("- At 2 threads, ", 0) == 0 ? taken
                                                                                                             : *rest) +=
          line + "\n";
    if (found) *found = taken;
  }

  ToolRun without;
};

TEST_F(ReportTransfers, ThePartTheyMakeAndEverythingElseAsBefore) {
  ASSERT_NO_FATAL_FAILURE(matrices_write(transfers_fixture_text(false), transfers_fixture_text(true)));
  ToolRun run = report({"--baseline", "tv2-report.prev.json", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  // The matrices must bring no new message on stderr either.
  EXPECT_EQ(run.err, without.err);
  std::string part, rest, found;
  ASSERT_NO_FATAL_FAILURE(part_split(run.out, &part, &rest, &found));
  EXPECT_EQ(rest, without.out);
  // The findings say which regime the shared cells are in and what the 2-thread runs' pairs gave:
  // tm2's chunks surely ran at once for 98.9% of their CPU time only, and that run is left out.
  EXPECT_EQ(found,
            "- In line transfers between the cores (one way 45.0 to 215.0 ns, measured in the series), the shared "
            "state's 1 cell at 2 threads is bound by line transfers between a core pair (19.9 transfers per "
            "iteration); 5 cells at 8 to 20000 threads are serialised on the shared lines (13.4 to 21.6 transfers per "
            "iteration); 1 cell at 20000 threads is not paced by line transfers (0.973 transfers per iteration) and 1 "
            "cell at 2 threads is not measured: its chunks did not run at once.\n"
            "- At 2 threads, 1 traced run was on a fast pair (tm1's round 1; 45.5 ns one way) and an iteration cost it "
            "28.4 times the sequential one; 1 traced run's chunks did not surely run at once (tm2's round 1) and an "
            "iteration cost it 20.5 times the sequential one, depending on how long they took turns, which its trace "
            "cannot tell: left out.\n");
  // After the passes, right before the baseline's part.
  EXPECT_TRUE(has(run.out, part + "## Against the baseline tv2-report.prev.json\n")) << run.out;

  // 15 CPUs make 15 x 14 = 210 ordered pairs, and the 28 fast and 182 slow ones add up to them.
  EXPECT_TRUE(
      has(part,
          "Measured before and after the traced runs, 20000 round trips a pair: 210 ordered pairs of 15 CPUs, a "
          "written line moves one way in 45.0 ns to 215.0 ns, median 215.0 ns; 28 pairs are fast (under 99.4 "
          "ns), 182 slow, and 0 pairs changed group between the two measurements.\n"))
      << part;
  EXPECT_TRUE(has(part,
                  "One iteration of the benchmark writes 8 distinct 64-byte lines of the shared variables, in 12 "
                  "runs of stores to one line, and only reads 1 more line (73 accesses, counted from the code).\n"))
      << part;
  // tm2's run was together for 98.9% of its CPU time, under the 99.0% asked, which leaves tm1's
  // alone. A prediction comes from the other runs, so one run has nothing to be predicted from.
  EXPECT_TRUE(has(part,
                  "Only one traced run's chunks ran at once, and one run predicts nothing: another is needed "
                  "(tv2runs --traces).\n"
                  "1 of 2 runs is left out of the 2-thread figures: its chunks surely ran at once for less than "
                  "99.0% of their CPU time. An iteration run alone costs one sequential iteration on any pair, and a "
                  "trace does not tell how long the chunks took turns, so what it cost (20.5 times the sequential "
                  "iteration) says nothing of its pair.\n"))
      << part;
  // Every shared cell of 2 threads or more that was traced, in transfers with its regime.
  for (const char* variant : {"tm1", "tm2"})
    for (const char* threads : {"2", "8", "200", "20000"})
      EXPECT_TRUE(has(part, std::string("\n| ") + variant + " | 200000 | " + threads + " | ")) << variant << threads;
  EXPECT_TRUE(has(part, " | bound by line transfers between a core pair |\n")) << part;
  // The cost of 20.5 and the pair's time are still shown, but whatever would be worked out from
  // them is a dash.
  EXPECT_TRUE(has(part,
                  "\n| tm2 | 200000 | 2 | 20.5 | 215.0 ns | - | - | - | not measured: its chunks did not run at "
                  "once |\n"))
      << part;
  // The 2-thread runs on their pairs: tm1's chunks on CPUs 7 and 8, tm2's on 3 and 6.
  EXPECT_TRUE(has(part, "\n| tm1 | 200000 | 1 | 7-8 | 45.5 ns | matrix | fast | 99.9% | 28.4 | 19.9 | - | - |\n"))
      << part;
  EXPECT_TRUE(has(part, "\n| tm2 | 200000 | 1 | 3-6 | 215.0 ns | matrix | slow | 98.9% | 20.5 | 3.00 | - | apart |\n"))
      << part;
}

// Every column of the 2-thread runs' table says on the page what it means, the way the runs are
// now read and predicted.
TEST_F(ReportTransfers, ThePageSaysWhatThePairsTablesColumnsMean) {
  ASSERT_NO_FATAL_FAILURE(matrices_write(transfers_fixture_text(false), transfers_fixture_text(true)));
  ToolRun run = report({"--html", "page.html", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = file_text(report_folder_path(folder, "page.html"));
  // The texts are matched as they stand in the HTML, hence the escaped apostrophe. In the formula,
  // together = 1 gives W and together = 0 gives 1, the sequential cost. A little time apart weighs
  // much: with W = 20.9 and together = 0.989 it gives 1 / (0.0473 + 0.011), about 17.1.
  for (const char* said :
       {"<b>Together</b>: the share of the two chunks&#39; CPU time they surely ran at once",
        "<b>Predicted</b>: at once W = 1 + the median transfers per iteration of the other 2-thread runs on pairs of "
        "its "
        "kind",
        "for the run 1 / (together / W + 1 - together)", "<b>Off by</b>: predicted over measured, less 1; apart: "})
    EXPECT_TRUE(has(page, said)) << said;
}

TEST_F(ReportTransfers, ARunsPairMeasuredRightAfterItIsTheTimeItIsReadAgainst) {
  ASSERT_NO_FATAL_FAILURE(matrices_write(transfers_fixture_text(false), transfers_fixture_text(true)));
  // create_directory returns true only when it makes the folder, so this also checks that the kept
  // series has no pair measurements of its own.
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs/pairs")));
  // The file's name ties it to one run: shared, tm2, 200000, 2 threads, round 1. Its two
  // directions, 44.0 and 46.0, average to the 45.0 ns expected below, which turns the run from
  // slow (215.0 ns in the matrix) to fast.
  ASSERT_TRUE(report_folder_write(folder, "runs/pairs/shared.tm2.200000.2.1.txt",
                                  "tv2 transfers 1\nround-trips 20000\ncpus 3 6\n3 - 44.0\n6 46.0 -\n"));
  ToolRun run = report({"--baseline", "tv2-report.prev.json", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  // tm1's run has no such file, so it still takes its time from the matrix.
  EXPECT_TRUE(has(run.out, "\n| tm1 | 200000 | 1 | 7-8 | 45.5 ns | matrix | fast | ")) << run.out;
  EXPECT_TRUE(has(run.out, "\n| tm2 | 200000 | 1 | 3-6 | 45.0 ns | right after | fast | ")) << run.out;
  // The cell's one-way time is its run's.
  EXPECT_TRUE(has(run.out, "\n| tm2 | 200000 | 2 | 20.5 | 45.0 ns | ")) << run.out;
}

TEST_F(ReportTransfers, NothingToMeasureIsSaidAndEverythingElseIsAsBefore) {
  // The words after "unmeasured" are the reason, which the report repeats in its own sentence.
  const std::string unmeasured = "tv2 transfers 1\nunmeasured only one CPU is usable (CPU 3)\n";
  ASSERT_NO_FATAL_FAILURE(matrices_write(unmeasured, unmeasured));
  ToolRun run = report({"--baseline", "tv2-report.prev.json", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string part, rest;
  ASSERT_NO_FATAL_FAILURE(part_split(run.out, &part, &rest));
  EXPECT_EQ(rest, without.out);
  // The counts of lines and accesses stay, as they come from the code and need no matrix.
  EXPECT_EQ(part,
            "## Line transfers between the cores\n\n"
            "The line transfers between the cores cannot be measured here: only one CPU is usable (CPU 3).\n"
            "One iteration of the benchmark writes 8 distinct 64-byte lines of the shared variables, in 12 runs of "
            "stores to one line, and only reads 1 more line (73 accesses, counted from the code).\n\n");
}

TEST_F(ReportTransfers, TheJsonCarriesThemAndReadsBackAsABaseline) {
  ASSERT_NO_FATAL_FAILURE(matrices_write(transfers_fixture_text(false), transfers_fixture_text(true)));
  ToolRun run = report({"--json", "report.json", "."});
  ASSERT_EQ(run.status, 0) << run.err;
  // With exceptions off, text that is not JSON gives a discarded value, which the is_object check
  // below turns into a plain failure.
  Json exported = Json::parse(file_text(report_folder_path(folder, "report.json")), nullptr, false);
  ASSERT_TRUE(exported.is_object());
  const Json& t = exported["line_transfers"];
  EXPECT_EQ(t["measured"], true);
  EXPECT_EQ(t["code"]["lines_written"], 8);
  EXPECT_EQ(t["code"]["write_runs"], 12);
  EXPECT_EQ(t["matrix"]["cpus"].size(), 15u);
  // The two directions of a pair are kept apart: 45.0 one way and 46.0 the other, whose mean is
  // the 45.5 ns shown for tm1's pair 7-8.
  EXPECT_EQ(t["matrix"]["ns"][8][7], 45.0);
  EXPECT_EQ(t["matrix"]["ns"][7][8], 46.0);  // the mean of before and after
  ASSERT_EQ(t["pair_runs"].size(), 2u);
  EXPECT_EQ(t["pair_runs"][0]["apart"], false);
  EXPECT_EQ(t["pair_runs"][1]["apart"], true);
  EXPECT_NEAR(t["pair_runs"][1]["together"].get<double>(), 0.989, 0.0005);
  // Two pair runs, yet none predicted: tm2's is apart, and tm1's has no other run to be predicted
  // from.
  EXPECT_EQ(t["predicted"]["runs"], 0);
  EXPECT_EQ(t["predicted"]["apart"], 1);
  EXPECT_EQ(t["predicted"]["together_least"], 0.99);
  int with = 0;
  for (const Json& cell : exported["cells"]) {
    // The type is checked first because nlohmann orders values of different types by their type,
    // so a string would pass as at least 2.
    const bool wanted = cell["state"] == "shared" && cell["threads"].is_number() && cell["threads"] >= 2;
    // The key is there in every cell; where transfers do not apply, its value is just not an
    // object.
    ASSERT_TRUE(cell.contains("transfers")) << cell.dump();
    EXPECT_EQ(cell["transfers"].is_object(), wanted) << cell.dump();
    if (!wanted) continue;
    ++with;
    const Json& c = cell["transfers"];
    EXPECT_GT(c["latency_ns"], 0) << cell.dump();
    EXPECT_GT(c["work_per_iteration"], 0) << cell.dump();
    // tm2's only 2-thread run is apart: no transfers are worked out for its cell.
    const bool apart = cell["variant"] == "tm2" && cell["threads"] == 2;
    EXPECT_EQ(c["regime"] == "apart", apart) << cell.dump();
    EXPECT_EQ(c["transfers_per_iteration"].is_null(), apart) << cell.dump();
    EXPECT_EQ(c["apart_runs"], apart ? 1 : 0) << cell.dump();
    EXPECT_TRUE(c["regime"] == "pair" || c["regime"] == "serialised" || c["regime"] == "neither" || apart)
        << cell.dump();
  }
  // tm1 and tm2 at 2, 8, 200 and 20000 threads make 8. Without this count the loop would also pass
  // on an export with no shared cells.
  EXPECT_EQ(with, 8);
  ToolRun against = report({"--baseline", "report.json", "."});
  EXPECT_EQ(against.status, 0) << against.err;
}

// Only the matrix from before is spoilt, at its second line; the one from after is whole, so the
// part is still made, from that one alone.
TEST_F(ReportTransfers, AMatrixThatCannotBeReadIsNamedAndLeftOut) {
  ASSERT_NO_FATAL_FAILURE(matrices_write("tv2 transfers 1\nround-trips 0\n", transfers_fixture_text(true)));
  ToolRun run = report({"--baseline", "tv2-report.prev.json", "."});
  // The status tells of the unreadable file although the report is printed in full.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err,
                  "tv2report: ./runs/transfers.before.txt:2: '0' is not a count of round trips; the report "
                  "goes on without it\n"))
      << run.err;
  std::string part, rest;
  ASSERT_NO_FATAL_FAILURE(part_split(run.out, &part, &rest));
  EXPECT_EQ(rest, without.out);
  EXPECT_TRUE(has(part,
                  "Measured after the traced runs (the measurement before them is missing or could not be "
                  "read), 20000 round trips a pair:"))
      << part;
}

}  // namespace
