// The reports of real main jobs' series (both states, traces, start-up) against a baseline,
// compared byte for byte with what tv2report printed and wrote for them when the fixtures were
// kept: the tables, verdict lines, exports and page must not move unless a change means them to. The
// first job ran the private state on the shared lists; the second on lists of its own, with the
// machine's ceiling, until decided.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "machine_line.h"
#include "process_run.h"
#include "report_folder.h"

#if !defined(REPORT_FIXTURE_DIR) || !defined(REPORT_CEILING_FIXTURE_DIR)
#error "REPORT_FIXTURE_DIR and REPORT_CEILING_FIXTURE_DIR must name the folders of the kept main jobs"
#endif

namespace {

const std::string fixture = REPORT_FIXTURE_DIR;
const std::string ceiling_fixture = REPORT_CEILING_FIXTURE_DIR;

// Only this machine's line and the date change from run to run; the baseline's own line stays.
std::string machine_placed(std::string text, bool every) {
  const std::string machine = machine_line();
  for (size_t at = text.find(machine); at != std::string::npos; at = text.find(machine, at)) {
    text.replace(at, machine.size(), "<machine>");
    if (!every) break;
  }
  return text;
}

std::string date_placed(const std::string& text) {
  return std::regex_replace(text, std::regex("\n  \"date\": \"[^\"]*\","), "\n  \"date\": \"<date>\",",
                            std::regex_constants::format_first_only);
}

// The page's footer says when it was made.
std::string page_date_placed(const std::string& text) {
  return std::regex_replace(text, std::regex("<footer>Made by tv2report at [^ ]* from "),
                            "<footer>Made by tv2report at <date> from ", std::regex_constants::format_first_only);
}

// A kept job unpacked into the test's run folder.
class KeptJob : public RunFolderTest {
 protected:
  void unpack(const std::string& kept) {
    kept_dir = kept;
    ProcessRun untar =
        process_run("/bin/tar", {"-xzf", kept_dir + "/series.tar.gz", "-C", report_folder_path(folder, "")});
    ASSERT_TRUE(untar.exited && untar.status == 0) << untar.err;
    // A gnuplot that draws nothing, so the chart's data and script are kept without it.
    ASSERT_TRUE(script_write(folder.root + "/no-programs/gnuplot", ": > tv2-scaling.png\n: > tv2-scaling.svg\n"));
  }

  std::string expected(const std::string& name) const { return file_text(kept_dir + "/" + name); }
  std::string written(const std::string& name) const { return file_text(report_folder_path(folder, name)); }

  // The lines of the report's Findings section, and the rest of the report.
  static void findings_split(const std::string& out, std::string* findings, std::string* rest) {
    size_t start = out.find("## Findings\n"), end = out.find("\n## ", start + 1);
    ASSERT_NE(start, std::string::npos) << out;
    ASSERT_NE(end, std::string::npos) << out;
    *findings = out.substr(start, end - start);
    *rest = out.substr(0, start) + out.substr(end);
  }

  std::string kept_dir;
};

// The first kept job.
class ReportGolden : public KeptJob {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    unpack(fixture);
  }
};

// Each kept job.
class KeptJobs : public KeptJob, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    unpack(GetParam());
  }
};

// The figures of a text: each run of digits and points that holds a digit.
std::vector<std::string> figures_of(const std::string& text) {
  std::vector<std::string> figures;
  const std::regex figure("[0-9][0-9.]*[0-9]|[0-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), figure); it != std::sregex_iterator(); ++it)
    figures.push_back(it->str());
  return figures;
}

TEST_P(KeptJobs, TheReportAndExportsAreAsKept) {
  ToolRun run = report_tool_run(
      folder, {"--json", "report.json", "--csv", "report.csv", "--baseline", "tv2-report.prev.json", "."},
      empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(machine_placed(run.out, false), expected("report.md"));
  EXPECT_EQ(date_placed(machine_placed(written("report.json"), false)), expected("report.json"));
  EXPECT_EQ(written("report.csv"), expected("report.csv"));
  EXPECT_EQ(written("tv2-scaling.dat"), expected("tv2-scaling.dat"));
  EXPECT_EQ(machine_placed(written("tv2-scaling.gp"), true), expected("tv2-scaling.gp"));
}

TEST_P(KeptJobs, ThePageIsAsKept) {
  ToolRun run =
      report_tool_run(folder, {"--html", "page.html", "--baseline", "tv2-report.prev.json", "."}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(page_date_placed(machine_placed(written("page.html"), false)), expected("page.html"));
}

// The unit of a figure's last digit: 0.001 for "1.118", 1 for "127".
double last_digit(const std::string& figure) {
  const size_t point = figure.find('.');
  return point == std::string::npos ? 1 : std::pow(10.0, -static_cast<double>(figure.size() - point - 1));
}

// A ratio of the findings is given at three significant digits ("1.12", "0.0570", "87.2").
bool three_significant(const std::string& figure) {
  const size_t first = figure.find_first_not_of("0.");
  return first != std::string::npos && std::count_if(figure.begin() + static_cast<std::ptrdiff_t>(first), figure.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; }) == 3;
}

// The finding's figure and the table's with a point in it are roundings of one value: they lie
// within half a last digit of each.
bool rounded_alike(const std::string& finding, const std::string& table) {
  if (table.find('.') == std::string::npos) return false;
  return std::fabs(std::stod(finding) - std::stod(table)) <= (last_digit(finding) + last_digit(table)) / 2 * (1 + 1e-9);
}

// Every figure of the findings is in the report's tables and lines (the counts of cells, the "2
// threads or more", the cores, the share a runtime should reach and what would decide the open
// cells aside): a whole number as it is, a figure with a point at three significant digits, a
// rounding of one there.
TEST_P(KeptJobs, EveryFigureOfTheFindingsIsInTheReport) {
  ToolRun run = report_tool_run(folder, {"--baseline", "tv2-report.prev.json", "."}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string findings, rest;
  ASSERT_NO_FATAL_FAILURE(findings_split(run.out, &findings, &rest));
  std::vector<std::string> held = figures_of(rest);
  std::string counted =
      std::regex_replace(findings,
                         std::regex("([^0-9.])([0-9]+ (cells?|threads or more|cores the series)|[0-9.]+ of it|"
                                    "[0-9.]+ (seconds?|minutes?|hours),|[0-9]+ of them)"),
                         "$1");
  for (const std::string& figure : figures_of(counted)) {
    if (figure.find('.') == std::string::npos) {
      EXPECT_NE(std::find(held.begin(), held.end(), figure), held.end()) << figure << " is not in the report:\n"
                                                                         << findings;
      continue;
    }
    EXPECT_TRUE(three_significant(figure)) << figure << " in\n" << findings;
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [&](const std::string& t) { return rounded_alike(figure, t); }))
        << figure << " rounds nothing in the report:\n"
        << findings;
  }
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptJobs, ::testing::Values(fixture, ceiling_fixture),
                         [](const ::testing::TestParamInfo<std::string>& kept) {
                           return kept.index == 0 ? std::string("SharedLists") : std::string("OwnListsWithCeiling");
                         });

}  // namespace

TEST_F(ReportGolden, TheFindingsNameEveryVerdictWithItsRatioAndReason) {
  ToolRun run = report_tool_run(folder, {"--baseline", "tv2-report.prev.json", "."}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string findings, rest;
  ASSERT_NO_FATAL_FAILURE(findings_split(run.out, &findings, &rest));
  // Every verdict line that says faster or slower, as "- T threads, STATE: RATIO, tm2 faster (LOW to HIGH):
  // REASON", in the findings with its figures at three significant digits.
  const std::regex called(
      "\n- ([0-9]+) threads, (shared|private): ([0-9.]+), tm2 (faster|slower) \\(([0-9.]+) to ([0-9.]+)\\): ([^\n]+)");
  int verdicts = 0;
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), called); it != std::sregex_iterator(); ++it) {
    const std::smatch& line = *it;
    const std::string place =
        " times tm1's rate at " + line[1].str() + " threads on " + line[2].str() + " state (interval ";
    const size_t at = findings.find(place);
    ASSERT_NE(at, std::string::npos) << line.str() << "\n" << findings;
    std::smatch said;
    const std::string before = findings.substr(0, at), after = findings.substr(at + place.size());
    ASSERT_TRUE(std::regex_search(before, said, std::regex("([0-9.]+)$"))) << before;
    EXPECT_TRUE(three_significant(said[1].str()) && rounded_alike(said[1].str(), line[3].str()))
        << said[1] << " for " << line.str();
    ASSERT_TRUE(std::regex_search(after, said, std::regex("^([0-9.]+) to ([0-9.]+); ([^)]*)\\)"))) << after;
    for (int i : {1, 2})
      EXPECT_TRUE(three_significant(said[i].str()) && rounded_alike(said[i].str(), line[4 + i].str()))
          << said[i] << " for " << line.str();
    EXPECT_EQ(said[3].str(), line[7].str());
    EXPECT_TRUE(has(findings, "tm2 is " + line[4].str() + " than tm1"));
    ++verdicts;
  }
  EXPECT_EQ(verdicts, 3) << rest;
  EXPECT_TRUE(has(findings, "tm2 is faster than tm1 in 3 cells: ")) << findings;
  EXPECT_TRUE(has(findings,
                  "No difference between tm2 and tm1 was found in the other 7 cells (tm2/tm1 0.278 to 1.12): none "
                  "is decided, their intervals reaching from 0.249 to 3.23."))
      << findings;
}

TEST_F(ReportGolden, TwoRuntimesThatRanTheSameRunsDoNotDiffer) {
  // tm1's files copied from tm2's, in both states, traces too.
  namespace fs = std::filesystem;
  for (const char* dir : {"runs", "runs/private"})
    for (int run = 1; run <= 6; ++run) {
      const std::string i = std::to_string(run) + ".txt";
      fs::copy_file(report_folder_path(folder, std::string(dir) + "/rv2tm2." + i),
                    report_folder_path(folder, std::string(dir) + "/rv2tm1." + i),
                    fs::copy_options::overwrite_existing);
    }
  for (const fs::directory_entry& entry : fs::directory_iterator(report_folder_path(folder, "runs/traces"))) {
    std::string name = entry.path().filename().string();
    size_t at = name.find(".tm2.");
    if (at == std::string::npos) continue;
    // The copy is a run of tm1's program, as its name says.
    std::string text = file_text(entry.path().string());
    text.replace(text.find("vorna2tm2"), 9, "vorna2tm1");
    ASSERT_TRUE(file_write((entry.path().parent_path() / name.replace(at, 5, ".tm1.")).string(), text));
  }
  ToolRun run = report_tool_run(folder, {"."}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string findings, rest;
  ASSERT_NO_FATAL_FAILURE(findings_split(run.out, &findings, &rest));
  EXPECT_TRUE(has(findings, "- No difference between tm2 and tm1 was found in any of the 10 cells (tm2/tm1 1.00): "))
      << findings;
  EXPECT_FALSE(has(findings, "faster")) << findings;
  EXPECT_FALSE(has(findings, "slower than tm1")) << findings;
}

TEST_F(ReportGolden, TheFindingsSayWhatMovedAgainstTheBaseline) {
  // The baseline's tm1 at 20000 shared threads ran at half its rates, its tm2 private at 200
  // threads at twice: now the one is faster, the other slower.
  std::string text = written("tv2-report.prev.json");
  nlohmann::json baseline = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(baseline.is_discarded());
  for (nlohmann::json& cell : baseline["cells"]) {
    double scale = 0;
    if (cell["variant"] == "tm1" && cell["state"] == "shared" && cell["threads"] == 20000) scale = 0.5;
    if (cell["variant"] == "tm2" && cell["state"] == "private" && cell["threads"] == 200) scale = 2;
    if (scale == 0) continue;
    for (nlohmann::json& rate : cell["rates"]) rate = static_cast<int64_t>(rate.get<double>() * scale);
    for (const char* figure : {"median", "min", "max"}) cell[figure] = cell[figure].get<double>() * scale;
  }
  ASSERT_TRUE(report_folder_write(folder, "tv2-report.prev.json", baseline.dump(2)));
  ToolRun run = report_tool_run(folder, {"--baseline", "tv2-report.prev.json", "."}, empty_path(folder));
  ASSERT_EQ(run.status, 0) << run.err;
  std::string findings, rest;
  ASSERT_NO_FATAL_FAILURE(findings_split(run.out, &findings, &rest));
  std::smatch faster, slower;
  ASSERT_TRUE(std::regex_search(rest, faster,
                                std::regex("\\| tm1 \\| 200000 \\| 20000 \\| [0-9]+ \\| [0-9]+ \\| ([0-9.]+), faster "
                                           "by more than 5% \\(([0-9.]+) to ([0-9.]+)\\) \\|")))
      << rest;
  ASSERT_TRUE(std::regex_search(rest, slower,
                                std::regex("\\| tm2 private \\| 200000 \\| 200 \\| [0-9]+ \\| [0-9]+ \\| ([0-9.]+), "
                                           "slower by more than 5% \\(([0-9.]+) to ([0-9.]+)\\) \\|")))
      << rest;
  // Each in the findings, its ratio and interval at three significant digits.
  for (const auto& [words, table] : {std::pair{"faster now by more than 5%: tm1 at 20000 threads on shared", &faster},
                                     std::pair{"slower now by more than 5%: tm2 at 200 threads on private", &slower}}) {
    std::smatch said;
    ASSERT_TRUE(
        std::regex_search(findings, said,
                          std::regex("Against the baseline tv2-report\\.prev\\.json, 1 cell is " + std::string(words) +
                                     " state \\(now/baseline ([0-9.]+), interval ([0-9.]+) to ([0-9.]+)\\)\\.")))
        << words << "\n"
        << findings;
    for (int i : {1, 2, 3})
      EXPECT_TRUE(three_significant(said[i].str()) && rounded_alike(said[i].str(), (*table)[i].str()))
          << said[i] << " for " << (*table)[0];
  }
  EXPECT_TRUE(has(findings,
                  "No other cell moved against the baseline (now/baseline 0.790 to 2.82 across 22 cells): none is "
                  "decided, their intervals reaching from 0.287 to 3.79."))
      << findings;
}
