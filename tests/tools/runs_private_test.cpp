// The private series: the drivers of ../../run-private/tv2 run in the same rounds as ours,
// from their own folder, their members kept in runs/private/ (fakes of runs_fixture.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "round_order.h"
#include "runs_fixture.h"
#include "startup_file.h"

namespace {

using PrivateSeries = RunsFolderTest;

TEST_F(PrivateSeries, InterleavedWithTheSharedOne) {
  private_make("1000\n", "4\n");
  ToolRun run = runs({"--traces", "2", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each round runs the four drivers and the ceiling, in the order it kept.
  std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_EQ(rounds.size(), 2u);
  for (std::vector<std::string> round : rounds) {
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::string>{"ceiling", "private tm1", "private tm2", "tm1", "tm2"}));
  }
  EXPECT_EQ(log(), ordered_log());
  EXPECT_EQ(
      lines_untimed(run.out, {"=== run ", "table of ", "private series", "round "}),
      (std::vector<std::string>{"private series: ../../run-private/tv2, in the same rounds as this folder's drivers",
                                "round 1 of 2: 2 of 2 cells open", "round 2 of 2: 2 of 2 cells open"}));

  // Each driver wrote its results file in its round's folder, and each is kept on its side.
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(text("runs/rv2tm2." + std::to_string(i) + ".txt"), member(call_of("tm2", i)));
    EXPECT_EQ(text("runs/private/rv2tm2." + std::to_string(i) + ".txt"), member(call_of("private tm2", i)));
    EXPECT_EQ(text("runs/rv2tm1." + std::to_string(i) + ".txt"), member(call_of("tm1", i)));
    EXPECT_EQ(text("runs/private/rv2tm1." + std::to_string(i) + ".txt"), member(call_of("private tm1", i)));
    EXPECT_EQ(text("runs/private/rounds/" + std::to_string(i) + "/tv2tm1.console.txt"),
              "table of private tm1, call " + std::to_string(call_of("private tm1", i)) + "\n");
  }
  // The private drivers find the private programs from their round folders.
  EXPECT_TRUE(std::filesystem::equivalent(report_folder_path(folder, "runs/private/rounds/vorna2tm2"),
                                          base_.root + "/run-private/vorna2tm2"));
  EXPECT_FALSE(std::filesystem::exists(private_dir() + "/rv2tm1.txt"));
  EXPECT_EQ(names_in("runs/private"),
            (std::vector<std::string>{"ceiling.1.txt", "ceiling.2.txt", "gencount.txt", "geninput.txt", "rounds",
                                      "rv2tm1.1.txt", "rv2tm1.2.txt", "rv2tm2.1.txt", "rv2tm2.2.txt", "startup.txt"}));
  EXPECT_EQ(text("runs/private/geninput.txt"), "1000\n");

  // The private programs' start-up is measured from the private folder, the shared ones' from ours.
  std::vector<std::string> startups = startup_log();
  for (const char* program :
       {"shared seq 1 0", "shared tm1 1 0", "shared tm2 1 0", "private seq 1 0", "private tm1 1 0", "private tm2 1 0"})
    EXPECT_EQ(std::count(startups.begin(), startups.end(), program), 51) << program;
  EXPECT_EQ(startups.size(), 6u * 51);
  StartupFigures figures;
  std::string error;
  ASSERT_TRUE(startup_read(report_folder_path(folder, "runs/private/startup.txt"), &figures, &error)) << error;
  EXPECT_EQ(figures.rounds, 51);
  EXPECT_TRUE(has(run.out,
                  "=== private start-up: 51 rounds of ../seq/dry, ../vorna2tm1/dry, ../vorna2tm2/dry with "
                  "1 0, in ../../run-private/tv2 ===\nprivate start-up, median: seq "))
      << run.out;

  // Traced: round by round, each state after its own lists.
  std::vector<std::string> traced;
  for (int round : {1, 2})
    for (const std::string state : {"shared", "private"})
      for (const std::string& call : {"seq 1 1000 " + state + ".seq.1000.1.", "tm2 4 250 " + state + ".tm2.1000.4.",
                                      "tm1 4 250 " + state + ".tm1.1000.4."})
        traced.push_back(state + " " + call + std::to_string(round) + ".raw");
  EXPECT_EQ(traced_log(), traced);
  EXPECT_EQ(names_in("runs/traces").size(), 12u);
  EXPECT_TRUE(has(run.out,
                  "=== traced runs, not timed: 2 rounds of every program run the drivers made, shared and "
                  "private, into runs/traces/ ===\n"))
      << run.out;
  EXPECT_TRUE(has(run.out, "=== series: 2 runs of each driver in runs/, of the private ones in runs/private/ ==="))
      << run.out;
  EXPECT_FALSE(has(run.out, "differ")) << run.out;
}

TEST_F(PrivateSeries, ListsThatDifferAreSaidAndUsedAsTheyAre) {
  struct Case {
    const char* iterations;
    const char* threads;
    std::string line;  // "" for none
    const char* private_traced;
  };
  const Case cases[] = {
      {"  1000 \n", "4", "", "private tm2 4 250 private.tm2.1000.4.1.raw"},
      {"1000\n", "8\n", "private series: its gencount.txt differs from this folder's; each series runs with its own",
       "private tm2 8 125 private.tm2.1000.8.1.raw"},
      {"2000\n", "4 8\n",
       "private series: its geninput.txt and gencount.txt differ from this folder's; each series runs with its own",
       "private tm2 8 250 private.tm2.2000.8.1.raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iterations + std::string("/") + c.threads);
    std::filesystem::remove_all(base_.root + "/run-private");
    std::remove((folder.root + "/traced.log").c_str());
    private_make(c.iterations, c.threads);
    ToolRun run = runs({"1"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> said = lines_starting(run.out, {"private series: its "});
    EXPECT_EQ(said, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << run.out;
    // Kept as they are, and never overwritten in the private folder.
    EXPECT_EQ(text("runs/private/gencount.txt"), c.threads);
    EXPECT_EQ(file_text(private_dir() + "/gencount.txt"), c.threads);
    EXPECT_EQ(file_text(private_dir() + "/geninput.txt"), c.iterations);
    std::vector<std::string> traced = traced_log();
    EXPECT_NE(std::find(traced.begin(), traced.end(), c.private_traced), traced.end())
        << ::testing::PrintToString(traced);
  }
}

TEST_F(PrivateSeries, NotRunWithoutBothDriversAndSaysWhy) {
  const std::string dir = base_.root + "/run-private/tv2";
  struct Case {
    const char* name;
    void (*make)(const std::string& dir);
    const char* why;
  };
  const Case cases[] = {
      {"a file, not a folder",
       [](const std::string& d) {
         std::filesystem::create_directories(std::filesystem::path(d).parent_path());
         std::ofstream(d) << "x";
       },
       "../../run-private/tv2 is not a folder"},
      {"no tv2tm1", [](const std::string& d) { std::filesystem::remove(d + "/tv2tm1"); },
       "../../run-private/tv2 holds no program tv2tm1"},
      {"tv2tm2 not executable", [](const std::string& d) { chmod((d + "/tv2tm2").c_str(), 0644); },
       "../../run-private/tv2 holds no program tv2tm2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(base_.root + "/run-private");
    std::remove((folder.root + "/log").c_str());
    if (std::string(c.name) != "a file, not a folder") private_make("1000\n", "4\n");
    c.make(dir);
    ToolRun run = runs({"1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out, std::string("private series: not run, ") + c.why + "\n")) << run.out;
    EXPECT_EQ(log(), ordered_log());
    EXPECT_EQ(log().size(), 2u);
    EXPECT_EQ(report_folder_size(folder, "runs/private"), -1);
    EXPECT_EQ(names_in("runs/traces").size(), 3u);
  }
}

TEST_F(PrivateSeries, FailedPrivateRunIsNamedAndTheRestGoesOn) {
  private_make("1000\n", "4\n");
  std::ofstream(private_dir() + "/fail.tm1") << "1\n";
  ToolRun run = runs({"2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(log().size(), 8u);
  EXPECT_EQ(run.err,
            "tv2runs: run 1 of 2: private tv2tm1: ./tv2tm1 exited with status 1\n"
            "tv2runs: failed: run 1 of 2: private tv2tm1\n");
  EXPECT_EQ(text("runs/private/rv2tm1.1.txt"), member(call_of("private tm1", 1)));
  EXPECT_EQ(text("runs/private/rv2tm1.2.txt"), member(call_of("private tm1", 2)));
  EXPECT_EQ(text("runs/rv2tm1.1.txt"), member(call_of("tm1", 1)));
}

// A private series that produced nothing leaves nothing in runs/, as the shared one: a
// runs/private/ without members would fail every report of the series.
TEST_F(PrivateSeries, ThatProducedNothingLeavesNothing) {
  struct Case {
    const char* name;
    void (*make)(const std::string& dir);
    const char* says;  // on standard error, or with stop on standard output
    bool stop;         // SIGTERM while the round's first driver runs: a shared one, or a private one that wrote nothing
  };
  const Case cases[] = {
      {"a list that cannot be copied",
       [](const std::string& d) { std::filesystem::create_directory(d + "/gencount.txt"); },
       "tv2runs: private series: cannot read ../../run-private/tv2/gencount.txt: Is a directory\n", false},
      {"drivers that leave no results file",
       [](const std::string& d) {
         for (const char* driver : {"/tv2tm2", "/tv2tm1"}) script_write(d + driver, "exit 1\n");
       },
       "private series: no run left a results file; runs/private/ is removed\n", false},
      {"stopped before its first run",
       [](const std::string& d) {
         const std::string hung = d + "/../../run/hung.pid";
         for (const char* driver : {"/tv2tm2", "/tv2tm1"})
           script_write(d + driver, "echo $$ > " + hung + ".tmp && mv " + hung + ".tmp " + hung + "\nexec sleep 30\n");
       },
       "private series: no run left a results file; runs/private/ is removed\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(base_.root + "/run-private");
    for (const char* name : {"/log", "/traced.log", "/hung.pid", "/hang.tm2"})
      std::remove((folder.root + name).c_str());
    private_make("1000\n", "4\n");
    std::filesystem::remove(private_dir() + "/gencount.txt");
    c.make(private_dir());
    ToolRun run;
    if (c.stop) {
      ASSERT_TRUE(report_folder_write(folder, "hang.tm2", "1\n"));
      run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"1"}, folder.root + "/hung.pid", SIGTERM, [](pid_t) {});
      EXPECT_EQ(run.signal, SIGTERM);
      EXPECT_TRUE(has(run.out, c.says)) << run.out;
    } else {
      run = runs({"1"});
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(has(run.err + run.out, c.says)) << run.err << run.out;
    }
    EXPECT_EQ(report_folder_size(folder, "runs/private"), -1);
    if (c.stop) continue;
    // The shared series is whole, with its traced runs, and none of the private state's.
    EXPECT_GT(report_folder_size(folder, "runs/rv2tm2.1.txt"), 0);
    EXPECT_EQ(names_in("runs/traces").size(), 3u);
    for (const std::string& line : traced_log()) EXPECT_EQ(line.rfind("shared ", 0), 0u) << line;
    EXPECT_FALSE(has(run.out, "traced round 1 of 1, private")) << run.out;
  }
}

// The looks of a series run until decided see the private cells too: a private run that
// failed is that run failed, and a private state that cannot be read stops the series at the
// look with what is wrong, never deciding on the shared cells alone.
TEST_F(PrivateSeries, TheLooksSeeThePrivateCellsOrStop) {
  private_make("1000\n", "4\n");
  {
    std::ofstream(private_dir() + "/none.tm1") << "1\n";
    // One look, at 4: the series ends there, before a decided cell could leave the rounds.
    ToolRun run = runs({"--until-decided", "--max-runs", "4", "--traces", "0", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "tv2runs: run 1: private tv2tm1: ./tv2tm1 exited with status 1")) << run.err;
    // Its look counts the private cell beside the shared one.
    EXPECT_TRUE(has(run.out, "\n--- look 1 of 1, after 4 runs of each driver: 1 of 2 cells still open")) << run.out;
    ToolRun report = report_tool_run(folder, {}, empty_path(folder));
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(has(report.err, "./runs/private/rv2tm1.1.txt is missing;")) << report.err;
  }
  std::remove((private_dir() + "/none.tm1").c_str());
  std::remove((folder.root + "/log").c_str());
  std::ofstream(private_dir() + "/bad.tm1") << "2\n";
  ToolRun run = runs({"--until-decided", "--max-runs", "10", "--traces", "0", "4"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err,
                  "tv2runs: the look after 4 runs: cannot read the series so far to decide it: tv2report: "
                  "./runs/private/rv2tm1.2.txt:1: "))
      << run.err;
  EXPECT_TRUE(has(run.err, "the report goes on without the private state")) << run.err;
  EXPECT_FALSE(has(run.out, "every cell decided")) << run.out;
  EXPECT_FALSE(has(run.out, "=== run 5 of 10")) << run.out;
}

// A stop signal while a private tm1 run runs, in its first pass: the run it cut keeps a file
// without a pass, and the folder stays reportable with the private state, that run failed.
TEST_F(PrivateSeries, AStopDuringAPrivateRunLeavesThePrivateStateReportable) {
  private_make("1000\n", "4\n");
  std::ofstream(private_dir() + "/cut.tm1") << "2\n";
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"3"}, folder.root + "/hung.pid", SIGTERM, [](pid_t) {});
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_TRUE(has(run.err, "tv2runs: stopped by signal 15 (Terminated) in run 2 of 3: private tv2tm1;")) << run.err;
  ToolRun report = report_tool_run(folder, {"--json", "out.json"}, empty_path(folder));
  EXPECT_EQ(report.status, 0) << report.err;
  // The rounds run in shuffled orders: what else round 2 ran before the stop varies, and what
  // it did not run is missing.
  EXPECT_TRUE(
      has(report.err,
          "tv2report: note: ./runs/private/rv2tm1.2.txt holds 0 of the 1 passes of ./runs/private/geninput.txt: "
          "its run stopped before the pass of 1000 iterations; the passes it lacks count as failed\n"))
      << report.err;
  for (const std::string& line : text_lines(report.err)) EXPECT_EQ(line.rfind("tv2report: note: ", 0), 0u) << line;
  EXPECT_EQ(text("runs/private/rv2tm1.2.txt"), "");
  EXPECT_TRUE(has(report.out, "Private state: 2 runs of each driver")) << report.out;
  EXPECT_TRUE(has(file_text(report_folder_path(folder, "out.json")), "\"state\": \"private\"")) << report.out;
}

// The private lists edited during a series, as a user might: the series runs on the copies it
// kept, its drivers and its ceiling alike, and the report keeps the private state.
TEST_F(PrivateSeries, EditedListsChangeNothingOfTheSeries) {
  private_make("1000\n", "4\n");
  ASSERT_TRUE(script_write(private_dir() + "/tv2tm1", "echo 'private tm1' >> " + folder.root +
                                                          "/log\n"
                                                          "printf '1000 1 7\\n\\n' > rv2tm1.txt\n"
                                                          "echo 2000 > \"$(dirname \"$0\")\"/geninput.txt\n"
                                                          "echo 8 > \"$(dirname \"$0\")\"/gencount.txt\n"));
  ToolRun run = runs({"--traces", "0", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(file_text(private_dir() + "/gencount.txt"), "8\n");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::string dir = "runs/private/rounds/" + std::to_string(round) + "/";
    EXPECT_EQ(text(dir + "geninput.txt"), "1000\n");
    EXPECT_EQ(text(dir + "gencount.txt"), "4\n");
    EXPECT_TRUE(has(text("runs/private/ceiling." + std::to_string(round) + ".txt"), "\n1000 4 250 "));
    EXPECT_EQ(text("runs/private/rv2tm2." + std::to_string(round) + ".txt"), member(call_of("private tm2", round)));
  }
  ToolRun report = report_tool_run(folder, {}, empty_path(folder));
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_TRUE(has(report.out, "private")) << report.out;
}

// Each round's order is shuffled afresh, from the seed the series keeps: the seed gives the
// orders again, the drivers of each state and the ceiling numbered as tv2runs numbers them.
TEST_F(PrivateSeries, EachRoundInAnOrderOfItsOwnFromTheKeptSeed) {
  private_make("1000\n", "4\n");
  ToolRun run = runs({"--traces", "0", "6"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string kept = text("runs/order.txt");
  ASSERT_EQ(kept.rfind("seed ", 0), 0u) << kept;
  const uint32_t seed = static_cast<uint32_t>(std::stoul(kept.substr(5)));
  const std::vector<std::string> steps = {"tm2", "tm1", "private tm2", "private tm1", "ceiling"};
  RoundOrder order = round_order_start(steps.size(), seed);
  std::vector<std::vector<std::string>> again;
  for (int round = 0; round < 6; ++round) {
    again.emplace_back();
    for (size_t at : round_order_next(&order)) again.back().push_back(steps[at]);
  }
  const std::vector<std::vector<std::string>> rounds = orders();
  EXPECT_EQ(rounds, again) << kept;
  EXPECT_EQ(log(), ordered_log());
  EXPECT_NE(std::count(rounds.begin(), rounds.end(), rounds[0]), 6) << kept;
  // Another series takes another seed.
  ASSERT_EQ(runs({"--traces", "0", "1"}).status, 0);
  EXPECT_NE(text("runs/order.txt").substr(0, text("runs/order.txt").find('\n')), kept.substr(0, kept.find('\n')));
}

}  // namespace
