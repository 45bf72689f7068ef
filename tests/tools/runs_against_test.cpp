// tv2runs --against DIR: another build's drivers in the same rounds, in round folders of
// runs/against/ with DIR's programs linked; and the faults of DIR, each refused before anything
// runs (runs_fixture.h fakes both builds).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "runs_fixture.h"

namespace {

class RunsAgainst : public RunsFolderTest {
 protected:
  // The build before: <base>/kept/run laid out as a run folder, its drivers logging "before tm2"
  // and so on, on the same lists as ours.
  void SetUp() override {
    RunsFolderTest::SetUp();
    if (HasFatalFailure()) return;
    kept = base_.root + "/kept/run";
    ASSERT_TRUE(std::filesystem::create_directories(kept + "/tv2"));
    for (const auto& [program, dir] : {std::pair{"seq", "seq"}, {"tm1", "vorna2tm1"}, {"tm2", "vorna2tm2"}})
      ASSERT_TRUE(fake_program(kept, "shared", program, dir));
    for (const char* variant : {"tm2", "tm1"})
      ASSERT_TRUE(fake_driver(kept + "/tv2", std::string("before ") + variant, variant));
    ASSERT_TRUE(file_write(kept + "/tv2/geninput.txt", "1000\n"));
    ASSERT_TRUE(file_write(kept + "/tv2/gencount.txt", "4\n"));
  }

  // The build before's twin, <base>/kept/run-private, on the lists given.
  void kept_private_make(const std::string& iterations, const std::string& threads) {
    const std::string root = base_.root + "/kept/run-private";
    ASSERT_TRUE(std::filesystem::create_directories(root + "/tv2"));
    for (const auto& [program, dir] : {std::pair{"seq", "seq"}, {"tm1", "vorna2tm1"}, {"tm2", "vorna2tm2"}})
      ASSERT_TRUE(fake_program(root, "private", program, dir));
    for (const char* variant : {"tm2", "tm1"})
      ASSERT_TRUE(fake_driver(root + "/tv2", std::string("before private ") + variant, variant));
    ASSERT_TRUE(file_write(root + "/tv2/geninput.txt", iterations));
    ASSERT_TRUE(file_write(root + "/tv2/gencount.txt", threads));
  }

  std::string kept;
};

TEST_F(RunsAgainst, TheBuildBeforeRunsInTheSameRoundsWithItsOwnPrograms) {
  ToolRun run = runs({"--against", kept, "--traces", "0", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_EQ(rounds.size(), 3u) << text("runs/order.txt");
  for (std::vector<std::string> round : rounds) {
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::string>{"before tm1", "before tm2", "tm1", "tm2"}));
  }
  EXPECT_EQ(log(), ordered_log());
  // The one count makes a tm2/tm1 cell and each variant's cell against before.
  EXPECT_TRUE(has(run.out, "\nround 1 of 3: 3 of 3 cells open, ")) << run.out;
  for (int i = 1; i <= 3; ++i) {
    const std::string round = "runs/against/rounds/" + std::to_string(i) + "/";
    EXPECT_EQ(text(round + "tv2tm2.console.txt"),
              "table of before tm2, call " + std::to_string(call_of("before tm2", i)) + "\n");
    EXPECT_EQ(text(round + "gencount.txt"), "4\n");
    EXPECT_EQ(text(round + "slots.txt"), "0\n");
    EXPECT_EQ(text("runs/against/rv2tm1." + std::to_string(i) + ".txt"), member(call_of("before tm1", i)));
    EXPECT_EQ(text("runs/rv2tm1." + std::to_string(i) + ".txt"), member(call_of("tm1", i)));
  }
  for (const char* program : {"seq", "vorna2tm1", "vorna2tm2"})
    EXPECT_TRUE(std::filesystem::equivalent(report_folder_path(folder, std::string("runs/against/rounds/") + program),
                                            kept + "/" + program))
        << program;
  // DIR is only read.
  EXPECT_FALSE(std::filesystem::exists(kept + "/tv2/runs"));
  EXPECT_FALSE(std::filesystem::exists(kept + "/tv2/rv2tm2.txt"));
  EXPECT_TRUE(has(run.out, "against: " + kept + "'s drivers in the same rounds, kept in runs/against/\n")) << run.out;
}

TEST_F(RunsAgainst, TwinsRunAgainstTwinsAndAMissingTwinIsSaidOnce) {
  private_make("1000\n", "2\n");
  {
    ToolRun run = runs({"--against", kept, "--traces", "0", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string note = "against " + kept + ": the shared state only, " + base_.root +
                             "/kept/run-private/tv2 is not there; the private series runs against nothing\n";
    EXPECT_TRUE(has(run.out, note)) << run.out;
    EXPECT_EQ(run.out.find(note), run.out.rfind(note));
    EXPECT_FALSE(std::filesystem::exists(report_folder_path(folder, "runs/against/private")));
  }
  kept_private_make("1000\n", "2\n");
  std::filesystem::remove(folder.root + "/log");
  ToolRun run = runs({"--against", kept, "--traces", "0", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (std::vector<std::string> round : orders()) {
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::string>{"before private tm1", "before private tm2", "before tm1", "before tm2",
                                               "ceiling", "private tm1", "private tm2", "tm1", "tm2"}));
  }
  EXPECT_EQ(text("runs/against/private/rv2tm2.2.txt"), member(call_of("before private tm2", 2)));
  EXPECT_EQ(text("runs/against/private/rounds/1/gencount.txt"), "2\n");
  EXPECT_TRUE(std::filesystem::equivalent(report_folder_path(folder, "runs/against/private/rounds/seq"),
                                          base_.root + "/kept/run-private/seq"));
}

// Until decided, a count stays in the rounds while any answer it feeds is open: at 2 threads
// tm2 and tm1 are the same at once, but the build before's tm2 spreads there, so its now
// against before stays open and 2 threads with it; 4 threads leaves, in both builds' rounds.
TEST_F(RunsAgainst, ACountStaysWhileItsAnswerAgainstBeforeIsOpen) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2 4\n"));
  ASSERT_TRUE(file_write(kept + "/tv2/gencount.txt", "2 4\n"));
  for (const char* variant : {"tm2", "tm1"}) {
    ASSERT_TRUE(listing_driver(report_folder_path(folder, ""), variant, variant));
    ASSERT_TRUE(listing_driver(kept + "/tv2", std::string("before ") + variant, variant));
  }
  ASSERT_TRUE(file_write(kept + "/tv2/spread.tm2", "2\n"));
  ToolRun run = runs({"--against", kept, "--until-decided", "--max-runs", "12", "--traces", "0", "4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "--- the plan's last look: the series ends at 12 runs of each driver ---\n")) << run.out;
  for (const char* runs : {"runs", "runs/against"}) {
    SCOPED_TRACE(runs);
    EXPECT_EQ(text(std::string(runs) + "/rounds/1/gencount.txt"), "2\n4\n");
    EXPECT_EQ(text(std::string(runs) + "/rounds/12/gencount.txt"), "2\n");
    EXPECT_EQ(text(std::string(runs) + "/rounds/12/slots.txt"), "0\n");
  }

  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(has(report.out, "\n- 2 threads: 1.000, the same within 5% (1.000 to 1.000)\n")) << report.out;
  EXPECT_TRUE(has(report.out, "| tm1 | 1000 | 4 | 1000 | 1000 | 1.000, the same within 5% (1.000 to 1.000) |\n"))
      << report.out;
  EXPECT_TRUE(has(report.out, "| tm2 | 1000 | 2 | 1000 | ")) << report.out;
  EXPECT_FALSE(has(report.out, "| tm2 | 1000 | 2 | 1000 | 1000 |")) << report.out;
}

// Every fault of DIR: one line naming it, its exit status, nothing run, runs/ as it was.
TEST_F(RunsAgainst, AFaultOfTheFolderRunsNothingAndLeavesRunsAsItWas) {
  // In dir and why, {kept} and {base} stand for the test's folders, made afresh for each case.
  struct Case {
    const char* name;
    std::function<void(const std::string& kept)> make;  // breaks the kept build, or our side
    std::string dir;                                    // the --against given
    int status;
    std::string why;  // what the line says after "tv2runs: --against DIR: "
  };
  const std::vector<Case> cases = {
      {"missing", [](const std::string&) {}, "{base}/nowhere", 2, "no such folder"},
      {"a file", [](const std::string&) {}, "{kept}/tv2/geninput.txt", 2, "not a folder"},
      {"this run folder", [](const std::string&) {}, "..", 2,
       "is this run folder; give the folder kept from the build before"},
      {"this run folder by its path", [](const std::string&) {}, "{base}/run/run/..", 2,
       "is this run folder; give the folder kept from the build before"},
      {"no driver", [](const std::string& k) { std::filesystem::remove(k + "/tv2/tv2tm1"); }, "{kept}", 1,
       "{kept}/tv2 holds no program tv2tm1"},
      {"no program", [](const std::string& k) { std::filesystem::remove(k + "/vorna2tm2/dry"); }, "{kept}", 1,
       "{kept}/tv2 has no program ../vorna2tm2/dry"},
      {"other lists", [](const std::string& k) { file_write(k + "/tv2/gencount.txt", "4 8\n"); }, "{kept}", 1,
       "{kept}/tv2/gencount.txt holds other counts than this folder's gencount.txt; both builds must run the same "
       "lists"},
      {"no lists", [](const std::string& k) { std::filesystem::remove(k + "/tv2/geninput.txt"); }, "{kept}", 1,
       "{kept}/tv2/geninput.txt is missing, unlike this folder's geninput.txt; both builds must run the same lists"},
      {"other private lists",
       [this](const std::string&) {
         private_make("1000\n", "2\n");
         kept_private_make("1000\n", "3\n");
       },
       "{kept}", 1,
       "its private state: {base}/kept/run-private/tv2/gencount.txt holds other counts than ../../run-private/tv2/"
       "gencount.txt; both builds must run the same lists"},
  };
  auto place = [&](std::string text) {
    for (const auto& [mark, path] : {std::pair{std::string("{kept}"), kept}, {std::string("{base}"), base_.root}})
      for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), path);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    c.make(kept);
    ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs")));
    ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2.1.txt", "kept\n"));
    const std::string dir = place(c.dir);
    ToolRun run = runs({"--against", dir, "2"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "tv2runs: --against " + dir + ": " + place(c.why) + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(log(), std::vector<std::string>{});
    EXPECT_EQ(startup_log(), std::vector<std::string>{});
    EXPECT_EQ(names_in("runs"), std::vector<std::string>{"rv2tm2.1.txt"});
    EXPECT_EQ(text("runs/rv2tm2.1.txt"), "kept\n");
    EXPECT_EQ(report_folder_size(folder, "runs.prev"), -1);
  }
}

// The looks decide the cells against the build before with the rest, or stop: a series before
// that cannot be read stops the series at the look, naming it, rather than deciding without it.
TEST_F(RunsAgainst, ALookStopsWhenTheBuildBeforeCannotBeRead) {
  ASSERT_TRUE(file_write(kept + "/tv2/bad.tm1", "1\n"));
  ToolRun run = runs({"--against", kept, "--until-decided", "--max-runs", "4", "--traces", "0", "4"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "cannot read the series so far to decide it: tv2report: ./runs/against/rv2tm1.1.txt:1: "))
      << run.err;
  EXPECT_TRUE(has(run.err, "the report goes on without the build before")) << run.err;
  EXPECT_FALSE(has(run.out, "--- look 1 of 1")) << run.out;
}

}  // namespace
