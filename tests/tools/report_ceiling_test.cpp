// tv2report on a private series with lists of its own and the machine's ceiling measured for
// it: each state's passes under their own headings, the ceiling's columns, context and
// exports, the comparisons of every private pass, and a ceiling that cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "ceiling_fixture.h"
#include "report_folder.h"
#include "series_fixture.h"
#include "trace_fixture.h"

namespace {

class ReportCeiling : public SeriesFolderTest {
 protected:
  void SetUp() override {
    SeriesFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(private_own_lists_write(folder));
    ASSERT_TRUE(ceiling_fixture_write(folder));
  }

  ToolRun report(const std::vector<std::string>& args = {}) {
    return report_tool_run(folder, args, empty_path(folder));
  }
};

const std::string private_header =
    "| Threads | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | tm2 efficiency | "
    "tm1 ceiling | tm1 / ceiling | tm2 ceiling | tm2 / ceiling |";
const std::string private_footnote =
    "Ceiling: what this machine gives when nothing is shared, T separate processes of the private sequential program "
    "started together, each with the cell's iterations per thread, timed until the last ended (median of 3 rounds "
    "interleaved with the private runs). A runtime's \"ceiling\" is the ceiling's speedup over that runtime's "
    "sequential runs, as its own speedup is, and its \"/ ceiling\" its median rate over the ceiling's: its speedup "
    "over the ceiling's. Past the 4 cores the series could use, a cell is held against the ceiling of 4.";
const std::string private_table[] = {
    "## 5000 iterations, private state",
    "",
    private_header,
    "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
    "| seq | 1000 [1000-1000] | - | - | 810 [800-820] | - | - | - | - | - | - |",
    // Each runtime's speedup over its ceiling's, both over its own sequential runs, is its share.
    "| 1 | 1000 [990-1010] | 1.000 | 1.000 | 1000 [1000-1000] | 1.235 | 1.235 | 1.000 | 1.000 | 1.235 | 1.000 |",
    "| 2 | 1900 [1900-1900] | 1.900 | 0.950 | 2000 [2000-2000] | 2.469 | 1.235 | 2.000 | 0.950 | 2.469 | 1.000 |",
    "| 4 | 3600 [3600-3600] | 3.600 | 0.900 | 3800 [3800-3800] | 4.691 | 1.173 | 4.000 | 0.900 | 4.938 | 0.950 |",
    // Past the 4 cores, the ceiling of 4.
    "| 8 | 3520 [3400-3600] | 3.520 | 0.440 | 3920 [3920-3920] | 4.840 | 0.605 | 4.000 | 0.880 | 4.938 | 0.980 |",
    "",
    private_footnote,
    "",
    "tm2/tm1, ratio of the medians; too few runs for intervals (see the end of the report):",
    "- 1 thread: 1.000",
    "- 2 threads: 1.053",
    "- 4 threads: 1.056",
    "- 8 threads: 1.114",
    "",
};

TEST_F(ReportCeiling, EachStateUnderItsOwnHeadingsWithTheCeiling) {
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines = text_lines(run.out);
  ASSERT_GE(lines.size(), 5u) << run.out;
  EXPECT_EQ(lines[2],
            "Private state: 3 runs of each driver, interleaved with the shared ones, from ./runs/private, on lists of "
            "its own (iterations 5000; threads 1 2 4 8)");
  EXPECT_EQ(lines[3],
            "Ceiling: 3 rounds of T separate processes of the private sequential program at once, interleaved with the "
            "private runs, on the 4 cores the series could use, from ./runs/private");
  // The shared passes as they read without a private series: no State column, no label.
  std::vector<std::string> shared = section(run.out, "## 1000 iterations");
  ASSERT_GE(shared.size(), 7u) << run.out;
  EXPECT_EQ(shared[2],
            "| Threads | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | tm2 "
            "efficiency |");
  EXPECT_EQ(shared[6], "| 4 | 1200 [1000-1300]* | 1.500 | 0.375 | 2000 [1900-2100] | 2.500 | 0.625 |");
  EXPECT_NE(std::find(shared.begin(), shared.end(), "- 4 threads: 1.667"), shared.end()) << run.out;
  // The private pass after every shared one, with the ceiling's columns and footnote.
  std::vector<std::string> priv = section(run.out, "## 5000 iterations, private state");
  ASSERT_GE(priv.size(), std::size(private_table)) << run.out;
  EXPECT_EQ(std::vector<std::string>(priv.begin(), priv.begin() + std::size(private_table)),
            std::vector<std::string>(std::begin(private_table), std::end(private_table)))
      << run.out;
  EXPECT_GT(run.out.find("## 5000 iterations, private state"), run.out.find("## 2000 iterations")) << run.out;
}

// Every private pass is compared, not only those beside a shared pass, and counts in the
// report's family of verdicts.
TEST_F(ReportCeiling, EveryPrivatePassGetsItsVerdicts) {
  ASSERT_TRUE(series_fixture_widen(folder, "runs", 6));
  ASSERT_TRUE(series_fixture_widen(folder, "runs/private", 6));
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> priv = section(run.out, "## 5000 iterations, private state");
  auto heading = std::find(priv.begin(), priv.end(),
                           "tm2/tm1, ratio of the medians, and what its interval across the whole report says: "
                           "faster or slower where it leaves out 1, the same where it lies within 5%, else not "
                           "decided:");
  ASSERT_NE(heading, priv.end()) << run.out;
  // Every tm2 run beats every tm1 run at 2, 4 and 8 threads; at 1 thread they lie within 1%.
  EXPECT_EQ(
      std::vector<std::string>(heading + 1, heading + 5),
      (std::vector<std::string>{
          "- 1 thread: 1.000, the same within 5% (0.990 to 1.010)", "- 2 threads: 1.053, tm2 faster (1.053 to 1.053)",
          "- 4 threads: 1.056, tm2 faster (1.056 to 1.056)", "- 8 threads: 1.114, tm2 faster (1.089 to 1.153)"}))
      << run.out;
  // The 3 shared comparisons with runs on both sides (the pass of 0 iterations and the failed
  // tm2 runs at 1 thread of the 2000 pass have none) and the 4 private ones.
  EXPECT_TRUE(has(run.out, "\nAcross this report's 7 cells, ")) << run.out;
}

TEST_F(ReportCeiling, ExportsCarryTheCeilingAndTheOwnLists) {
  ToolRun run = report({"--json", "out.json", "--csv", "out.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json root = nlohmann::json::parse(file_text(report_folder_path(folder, "out.json")), nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  EXPECT_EQ(root["lists"]["iterations"], nlohmann::json({1000, 0, 2000}));
  EXPECT_EQ(root["private_lists"], nlohmann::json::parse(R"({"iterations": [5000], "threads": [1, 2, 4, 8]})"));
  std::vector<std::string> with_ceiling;
  for (const nlohmann::json& cell : root["cells"]) {
    if (!cell.contains("ceiling")) continue;
    EXPECT_EQ(cell["state"], "private");
    with_ceiling.push_back(cell["variant"].get<std::string>() + " " + cell["threads"].dump());
    if (cell["variant"] == "tm1" && cell["threads"] == 8) {
      EXPECT_EQ(cell["ceiling"], nlohmann::json::parse(R"({"threads": 4, "rates": [4000, 3900, 4100], "median": 4000.0,
                                                         "min": 3900, "max": 4100, "speedup": 4.0, "share": 0.88})"));
    }
    // tm2's over its own sequential runs (810).
    if (cell["variant"] == "tm2" && cell["threads"] == 2) {
      EXPECT_EQ(cell["ceiling"], nlohmann::json::parse(R"({"threads": 2, "rates": [2000, 1900, 2100], "median": 2000.0,
                                                         "min": 1900, "max": 2100, "speedup": 2.4691358024691357,
                                                         "share": 1.0})"));
    }
  }
  EXPECT_EQ(with_ceiling,
            (std::vector<std::string>{"tm1 1", "tm1 2", "tm1 4", "tm1 8", "tm2 1", "tm2 2", "tm2 4", "tm2 8"}));
  // Each round of each measurement once, however many cells it is held against.
  std::vector<std::string> rows;
  for (const std::string& line : text_lines(file_text(report_folder_path(folder, "out.csv"))))
    if (line.rfind("ceiling,", 0) == 0) rows.push_back(line);
  const std::string none(12, ',');  // the traced columns, empty
  EXPECT_EQ(rows,
            (std::vector<std::string>{"ceiling,5000,1,1,1000,private" + none, "ceiling,5000,1,2,1000,private" + none,
                                      "ceiling,5000,1,3,1000,private" + none, "ceiling,5000,2,1,2000,private" + none,
                                      "ceiling,5000,2,2,1900,private" + none, "ceiling,5000,2,3,2100,private" + none,
                                      "ceiling,5000,4,1,4000,private" + none, "ceiling,5000,4,2,3900,private" + none,
                                      "ceiling,5000,4,3,4100,private" + none}));
  // The export reads back as a baseline, every private cell matched by its own lists.
  ToolRun again = report({"--baseline", "out.json"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(has(again.out, "\n| tm2 private | 5000 | 8 | 3920 | 3920 | 1.000 |")) << again.out;
}

// The findings say how close each runtime comes to the ceiling, up to the cores and past them,
// and which falls below 0.9 of it (0.900 itself does not).
TEST_F(ReportCeiling, TheFindingsSayHowCloseEachRuntimeComes) {
  const std::string lead =
      "- Against the machine's ceiling, measured in the same rounds as T separate processes of the private sequential "
      "program started together (a runtime's median rate over the ceiling's): ";
  const std::string past =
      "- Past the 4 cores, held against the ceiling of 4: tm1 0.880 at 8 threads; tm2 0.980 at 8 threads.";
  struct Case {
    const char* what;
    const char* at_2;  // the ceiling's rate at 2 processes in every round; null: the fixture's
    std::string reach;
  };
  const Case cases[] = {
      {"both near", nullptr,
       lead + "tm1 reaches 1.00 at 1 thread, 0.950 at 2 and 0.900 at 4; tm2 reaches 1.00 at 1 thread, 1.00 at 2 "
              "and 0.950 at 4. Up to the 4 cores the series could use, both reach at least 0.9 of it."},
      {"tm1 below at 2", "2200",
       lead + "tm1 reaches 1.00 at 1 thread, 0.864 at 2 and 0.900 at 4; tm2 reaches 1.00 at 1 thread, 0.909 at 2 "
              "and 0.950 at 4. Up to the 4 cores the series could use, tm2 reaches at least 0.9 of it; tm1 falls "
              "below 0.9 of it (0.864 at 2 threads)."},
      // 1900 / 2112 = 0.8996, printed 0.900: it reads as the table shows it.
      {"tm1 at 0.900 as printed", "2112",
       lead + "tm1 reaches 1.00 at 1 thread, 0.900 at 2 and 0.900 at 4; tm2 reaches 1.00 at 1 thread, 0.947 at 2 "
              "and 0.950 at 4. Up to the 4 cores the series could use, both reach at least 0.9 of it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 1; c.at_2 && round <= 3; ++round) {
      ASSERT_TRUE(report_folder_write(
          folder, "runs/private/ceiling." + std::to_string(round) + ".txt",
          std::string("tv2 ceiling 1\ncores 4\n5000 1 5000 1000\n5000 2 2500 ") + c.at_2 + "\n5000 4 1250 4000\n"));
    }
    ToolRun run = report();
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> findings = section(run.out, "## Findings");
    EXPECT_NE(std::find(findings.begin(), findings.end(), c.reach), findings.end()) << run.out;
    EXPECT_NE(std::find(findings.begin(), findings.end(), past), findings.end()) << run.out;
  }
}

// The page shows what the Markdown shows: the private pass under its own heading, with the
// ceiling's columns and footnote.
TEST_F(ReportCeiling, ThePageShowsThePrivatePassWithItsCeiling) {
  ToolRun run = report({"--html", "out.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = file_text(report_folder_path(folder, "out.html"));
  const size_t heading = page.find("<h2>5000 iterations, private state</h2>");
  ASSERT_NE(heading, std::string::npos) << page;
  const std::string pass = page.substr(heading, page.find("</section>", heading) - heading);
  EXPECT_TRUE(has(pass, "title=\"the runtime&#39;s median rate over the ceiling&#39;s")) << pass;
  EXPECT_TRUE(has(pass, ">tm2 / ceiling</th>")) << pass;
  EXPECT_TRUE(has(pass, "<td class=\"num\">8</td><td class=\"num\">3520 [3400-3600]</td>")) << pass;
  EXPECT_TRUE(has(pass, "<td class=\"num\">4.938</td><td class=\"num\">0.980</td></tr>")) << pass;
  EXPECT_TRUE(has(pass, "Past the 4 cores the series could use, a cell is held against the ceiling of 4.</p>")) << pass;
  EXPECT_TRUE(has(pass, "<td class=\"num\">1.114</td>")) << pass;  // tm2/tm1 at 8 threads
}

// On the shared lists the private rows sit under the shared ones, the shared rows without a
// ceiling.
TEST_F(ReportCeiling, BesideTheSharedRowsOnTheSameLists) {
  ASSERT_TRUE(private_fixture_write(folder));
  for (int round = 1; round <= 3; ++round)
    ASSERT_EQ(std::remove(report_folder_path(folder, "runs/private/ceiling." + std::to_string(round) + ".txt").c_str()),
              0);
  ASSERT_TRUE(ceiling_fixture_write(folder, true));
  ToolRun run = report();
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> pass = section(run.out, "## 1000 iterations");
  ASSERT_GE(pass.size(), 10u) << run.out;
  EXPECT_EQ(pass[2],
            "| Threads | State | tm1 Dhrystones/s | tm1 speedup | tm1 efficiency | tm2 Dhrystones/s | tm2 speedup | "
            "tm2 efficiency | tm1 ceiling | tm1 / ceiling | tm2 ceiling | tm2 / ceiling |");
  EXPECT_EQ(pass[8],
            "| 4 | shared | 1200 [1000-1300]* | 1.500 | 0.375 | 2000 [1900-2100] | 2.500 | 0.625 | - | - | - | - |");
  EXPECT_EQ(pass[9],
            "| 4 | private | 2000 [1900-2100] | 2.000 | 0.500 | 2800 [2700-2900] | 2.800 | 0.700 | 2.400* | 0.833 | "
            "2.400* | 1.167 |");
  // No cell past the cores here; the other passes had no ceiling measured and show none.
  EXPECT_TRUE(has(run.out, "its speedup over the ceiling's.\n")) << run.out;
  EXPECT_FALSE(has(run.out, "Past the")) << run.out;
  std::vector<std::string> last = section(run.out, "## 2000 iterations");
  ASSERT_GE(last.size(), 3u) << run.out;
  EXPECT_FALSE(has(last[2], "ceiling")) << last[2];
  EXPECT_FALSE(has(run.out, "on lists of its own")) << run.out;
}

TEST_F(ReportCeiling, ACeilingThatCannotBeUsedIsLeftOut) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    std::string error;
  };
  const Case cases[] = {
      {"a malformed line", "runs/private/ceiling.2.txt", "tv2 ceiling 1\ncores 4\n5000 2 2500\n",
       "./runs/private/ceiling.2.txt:3: expected four numbers between single spaces: n, threads, each, rate"},
      {"other cores", "runs/private/ceiling.3.txt", "tv2 ceiling 1\ncores 8\n",
       "./runs/private/ceiling.3.txt gives 8 cores, ./runs/private/ceiling.1.txt 4: its rounds come from different "
       "series"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ceiling_fixture_write(folder));
    ASSERT_TRUE(report_folder_write(folder, c.file, c.text));
    ToolRun run = report();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tv2report: " + c.error + "\ntv2report: the report goes on without the ceiling\n");
    EXPECT_FALSE(has(run.out, "eiling")) << run.out;
    EXPECT_TRUE(has(run.out, "\n| 8 | 3520 [3400-3600] | 3.520 | 0.440 | 3920 [3920-3920] | 4.840 | 0.605 |\n"))
        << run.out;
  }
  // A round without its file is noted; the others stand (at 4 processes 4000 and 4100).
  ASSERT_TRUE(ceiling_fixture_write(folder));
  ASSERT_EQ(std::remove(report_folder_path(folder, "runs/private/ceiling.2.txt").c_str()), 0);
  ToolRun run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "tv2report: note: the ceiling has 2 of 3 rounds; missing: ./runs/private/ceiling.2.txt\n");
  EXPECT_TRUE(has(run.out,
                  "\n| 4 | 3600 [3600-3600] | 3.600 | 0.900 | 3800 [3800-3800] | 4.691 | 1.173 | 4.050 | "
                  "0.889 | 5.000 | 0.938 |\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, "(median of 2 rounds")) << run.out;
  // The last round's as well: the rounds are the series', not the files'.
  ASSERT_TRUE(ceiling_fixture_write(folder));
  ASSERT_EQ(std::remove(report_folder_path(folder, "runs/private/ceiling.3.txt").c_str()), 0);
  run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "tv2report: note: the ceiling has 2 of 3 rounds; missing: ./runs/private/ceiling.3.txt\n");
  EXPECT_TRUE(has(run.out, "(median of 2 rounds")) << run.out;
}

// Files numbered past the series' rounds are no round of it: one note for them all, the
// ceiling of its own rounds as it was, however far past they are.
TEST_F(ReportCeiling, CeilingFilesPastTheRoundsCostOneNote) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    std::string note;
  };
  const Case cases[] = {
      {"one far past",
       {"runs/private/ceiling.2000000000.txt"},
       "./runs/private/ceiling.2000000000.txt is past the 3 rounds of the private series; the ceiling goes on without "
       "it"},
      {"the rounds after the last",
       {"runs/private/ceiling.4.txt", "runs/private/ceiling.5.txt"},
       "./runs/private/ceiling.4.txt and 1 more up to ./runs/private/ceiling.5.txt are past the 3 rounds of the "
       "private series; the ceiling goes on without them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(private_own_lists_write(folder));
    ASSERT_TRUE(ceiling_fixture_write(folder));
    // Twice the rate of its rounds at 4 processes: taken in, it would move the median.
    for (const char* file : c.files)
      ASSERT_TRUE(report_folder_write(folder, file, "tv2 ceiling 1\ncores 4\n5000 4 1250 8000\n"));
    ToolRun run = report();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tv2report: note: " + c.note + "\n");
    EXPECT_TRUE(has(run.out, "\n" + private_table[7] + "\n")) << run.out;
    EXPECT_TRUE(has(run.out, "(median of 3 rounds")) << run.out;
    for (const char* file : c.files) std::remove(report_folder_path(folder, file).c_str());
  }
}

// While a series runs (another process holds runs.lock), its round in progress is not a round
// of failed runs: the report says a series is running and gives the rounds complete so far, its
// ceiling too. The same folder once the lock is free is a series whose last round failed there.
TEST_F(ReportCeiling, ARunningSeriesIsReportedOnItsCompleteRounds) {
  // Round 3 in progress: both tm2 runs and the ceiling done, the tm1 runs not yet.
  for (const char* file : {"runs/rv2tm1.3.txt", "runs/private/rv2tm1.3.txt"})
    ASSERT_EQ(std::remove(report_folder_path(folder, file).c_str()), 0);
  const std::string running = "tv2report: note: a series is running in this folder (tv2runs, pid " +
                              std::to_string(getpid()) + ", holding runs.lock); the report gives the ";
  int lock = open(report_folder_path(folder, "runs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  ToolRun run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, running + "2 rounds complete so far\n");
  EXPECT_TRUE(has(run.out, "Series: 2 runs of each driver")) << run.out;
  EXPECT_TRUE(has(run.out, "(median of 2 rounds")) << run.out;

  // Every round complete: all of them.
  ASSERT_TRUE(series_fixture_write(folder));
  ASSERT_TRUE(private_own_lists_write(folder));
  run = report();
  EXPECT_EQ(run.err, running + "3 rounds complete so far\n");
  EXPECT_TRUE(has(run.out, "Series: 3 runs of each driver")) << run.out;

  // The lock free, round 3's tm1 runs are runs that failed.
  for (const char* file : {"runs/rv2tm1.3.txt", "runs/private/rv2tm1.3.txt"})
    ASSERT_EQ(std::remove(report_folder_path(folder, file).c_str()), 0);
  close(lock);
  run = report();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "tv2report: note: ./runs/rv2tm1.3.txt is missing; the series has 3 runs of each driver, and run 3 of tm1 "
            "counts as failed\n"
            "tv2report: note: ./runs/private/rv2tm1.3.txt is missing; the series has 3 runs of each driver, and run 3 "
            "of tm1 counts as failed\n");
  EXPECT_TRUE(has(run.out, "Series: 3 runs of each driver")) << run.out;
  EXPECT_TRUE(has(run.out, "(median of 3 rounds")) << run.out;
}

// A round's rows are the cells the series' lists make: a row of no cell and a cell no round has
// a row for each cost one note, and the rest of the ceiling stands.
TEST_F(ReportCeiling, RowsOfNoCellAndCellsWithoutARowAreNoted) {
  struct Case {
    const char* what;
    const char* cores;
    const char* rows;  // after the fixture's rows at 1 and 2 processes
    std::string note;
    std::string finding;  // "" for none
  };
  const char* at_4 = "5000 4 1250 4000\n";
  const Case cases[] = {
      {"a row of no cell", "4", "5000 4 1250 4000\n7000 2 3500 100\n",
       "the ceiling's rows for 7000 iterations at 2 processes match no cell of the private series, and are left out",
       ""},
      // The cells at 4 threads and at 8, past the 4 cores, stand on the row at 4 processes.
      {"a row missing in every round", "4", "",
       "no round of the ceiling has a row for 5000 iterations at 4 processes: the private cells they stand for have "
       "no ceiling",
       "- No round of the ceiling measured it at 4 and 8 threads: those cells are held against nothing."},
      {"more cores than the rows reach", "999", at_4,
       "no round of the ceiling has a row for 5000 iterations at 8 processes: the private cells they stand for have "
       "no ceiling",
       "- No round of the ceiling measured it at 8 threads: that cell is held against nothing."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 1; round <= 3; ++round)
      ASSERT_TRUE(report_folder_write(
          folder, "runs/private/ceiling." + std::to_string(round) + ".txt",
          std::string("tv2 ceiling 1\ncores ") + c.cores + "\n5000 1 5000 1000\n5000 2 2500 2000\n" + c.rows));
    ToolRun run = report();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tv2report: note: " + c.note + "\n");
    // The findings do not judge the cells without a ceiling, and say so.
    const std::vector<std::string> findings = section(run.out, "## Findings");
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const std::string& line) { return has(line, "No round of the ceiling measured"); }),
              c.finding.empty() ? 0 : 1)
        << run.out;
    if (!c.finding.empty()) {
      EXPECT_NE(std::find(findings.begin(), findings.end(), c.finding), findings.end()) << run.out;
    }
    // The rows the cells have still give their ceiling.
    EXPECT_TRUE(has(run.out,
                    "\n| 2 | 1900 [1900-1900] | 1.900 | 0.950 | 2000 [2000-2000] | 2.469 | 1.235 | 2.000 | "
                    "0.950 | 2.469 | 1.000 |\n"))
        << run.out;
  }
}

// A round is both states' unit: a last round that only one state's drivers ran still counts in
// the other, its runs there failed.
TEST_F(ReportCeiling, TheRoundsAreTheWholeSeries) {
  for (const char* dir : {"runs/", "runs/private/"}) {
    SCOPED_TRACE(dir);
    ASSERT_TRUE(series_fixture_write(folder));
    ASSERT_TRUE(private_own_lists_write(folder));
    for (const char* variant : {"tm1", "tm2"})
      ASSERT_EQ(std::remove(report_folder_path(folder, std::string(dir) + "rv2" + variant + ".3.txt").c_str()), 0);
    ToolRun run = report();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tv2report: note: ./" + std::string(dir) +
                           "rv2tm1.3.txt is missing; the series has 3 runs of each driver, and run 3 of tm1 counts as "
                           "failed\n"
                           "tv2report: note: ./" +
                           dir +
                           "rv2tm2.3.txt is missing; the series has 3 runs of each driver, and run 3 of tm2 counts as "
                           "failed\n");
    EXPECT_TRUE(has(run.out, "Series: 3 runs of each driver")) << run.out;
    EXPECT_TRUE(has(run.out, "Private state: 3 runs of each driver")) << run.out;
  }
}

}  // namespace
