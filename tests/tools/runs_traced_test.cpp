// The traced runs after the timed ones: every program run the drivers make, run again with
// a trace file, kept in runs/traces/ with the run's command, launch and exit (fakes of
// runs_fixture.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "runs_fixture.h"
#include "runs_state.h"
#include "runs_traced.h"
#include "trace_file.h"

namespace {

using TracedRuns = RunsFolderTest;

TEST_F(TracedRuns, EachKeptWithItsCommandLaunchAndExit) {
  ASSERT_TRUE(report_folder_write(folder, "geninput.txt", "1000 1000 300\n"));
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "4 4 3\n"));
  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The program writes its own trace beside where it is kept.
  EXPECT_EQ(traced_log(), (std::vector<std::string>{
                              "shared seq 1 1000 shared.seq.1000.1.1.raw", "shared tm2 4 250 shared.tm2.1000.4.1.raw",
                              "shared tm1 4 250 shared.tm1.1000.4.1.raw", "shared tm2 3 333 shared.tm2.1000.3.1.raw",
                              "shared tm1 3 333 shared.tm1.1000.3.1.raw", "shared seq 1 300 shared.seq.300.1.1.raw",
                              "shared tm2 4 75 shared.tm2.300.4.1.raw", "shared tm1 4 75 shared.tm1.300.4.1.raw",
                              "shared tm2 3 100 shared.tm2.300.3.1.raw", "shared tm1 3 100 shared.tm1.300.3.1.raw"}));
  const std::vector<std::pair<std::string, std::string>> kept = {
      {"shared.seq.1000.1.1.txt", "../seq/dry 1 1000"},      {"shared.seq.300.1.1.txt", "../seq/dry 1 300"},
      {"shared.tm1.1000.3.1.txt", "../vorna2tm1/dry 3 333"}, {"shared.tm1.1000.4.1.txt", "../vorna2tm1/dry 4 250"},
      {"shared.tm1.300.3.1.txt", "../vorna2tm1/dry 3 100"},  {"shared.tm1.300.4.1.txt", "../vorna2tm1/dry 4 75"},
      {"shared.tm2.1000.3.1.txt", "../vorna2tm2/dry 3 333"}, {"shared.tm2.1000.4.1.txt", "../vorna2tm2/dry 4 250"},
      {"shared.tm2.300.3.1.txt", "../vorna2tm2/dry 3 100"},  {"shared.tm2.300.4.1.txt", "../vorna2tm2/dry 4 75"}};
  std::vector<std::string> names;
  for (const auto& [name, command] : kept) names.push_back(name);
  EXPECT_EQ(names_in("runs/traces"), names);

  int64_t last_exit = 0;
  for (const auto& [name, command] : kept) {
    SCOPED_TRACE(name);
    Trace trace;
    std::string error;
    ASSERT_TRUE(trace_read(report_folder_path(folder, "runs/traces/" + name), &trace, &error)) << error;
    EXPECT_EQ(trace.command, command);
    ASSERT_TRUE(trace.has_run);
    EXPECT_GT(trace.launch_ns, 0);
    ASSERT_EQ(trace.records.size(), 2u);
    // The program's own records, as it wrote them, within the run as tv2runs timed it.
    EXPECT_EQ(trace.records[0].cpu_ns, 1001);
    EXPECT_EQ(trace.records[1].parent, 0);
    EXPECT_EQ(trace.records[1].core_end, 8);
    for (const TraceRecord& record : trace.records) {
      EXPECT_LE(trace.launch_ns, record.begin_ns);
      EXPECT_LE(record.begin_ns, record.end_ns);
      EXPECT_LE(record.end_ns, trace.exit_ns);
    }
    last_exit = std::max(last_exit, trace.exit_ns);
  }

  // Apart from the timed runs, after all of them, and said to be untimed.
  const std::string heading =
      "\n=== traced runs, not timed: 1 round of every program run the drivers made, shared, into runs/traces/ ===\n";
  ASSERT_TRUE(has(run.out, heading)) << run.out;
  EXPECT_GT(run.out.find(heading), run.out.find("round 1 of 1: "));
  EXPECT_TRUE(has(run.out, heading + "--- traced round 1 of 1, shared: 10 runs ---\n"
                                     "=== traced runs: 10 kept in runs/traces/, 0 failed ===\n"))
      << run.out;
  // The timed start-up never passes a trace file.
  for (const std::string& line : startup_log()) EXPECT_EQ(line.substr(line.size() - 4), " 1 0") << line;
}

// A count that the thread list repeats apart gives two runs of the same cell key; the later
// one's name carries its occurrence, so neither trace takes the other's place.
TEST_F(TracedRuns, ACountAListRepeatsKeepsEachTrace) {
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "2 8 2\n"));
  ToolRun run = runs({"--traces", "2", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const char* round : {"1", "2"})
    for (const char* name : {"shared.seq.1000.1.", "shared.tm1.1000.2.", "shared.tm1.1000.2.1.", "shared.tm1.1000.8.",
                             "shared.tm2.1000.2.", "shared.tm2.1000.2.1.", "shared.tm2.1000.8."})
      names.push_back(name + std::string(round) + ".txt");
  // Then the 2-thread runs alone, each occurrence, up to five rounds.
  for (const char* round : {"3", "4", "5"})
    for (const char* name :
         {"shared.tm1.1000.2.", "shared.tm1.1000.2.1.", "shared.tm2.1000.2.", "shared.tm2.1000.2.1."})
      names.push_back(name + std::string(round) + ".txt");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names_in("runs/traces"), names);
  EXPECT_TRUE(has(run.out, "=== traced runs: 26 kept in runs/traces/, 0 failed ===\n")) << run.out;
  // Each is the trace of its own run, in the order the drivers made them.
  for (const auto& [name, command] : {std::pair{"shared.tm2.1000.2.1.txt", "../vorna2tm2/dry 2 500"},
                                      {"shared.tm2.1000.2.1.1.txt", "../vorna2tm2/dry 2 500"},
                                      {"shared.tm1.1000.8.2.txt", "../vorna2tm1/dry 8 125"}}) {
    Trace trace;
    std::string error;
    ASSERT_TRUE(trace_read(report_folder_path(folder, std::string("runs/traces/") + name), &trace, &error)) << error;
    EXPECT_EQ(trace.command, command) << name;
  }
  std::vector<std::string> traced = traced_log();
  ASSERT_EQ(traced.size(), 26u);
  EXPECT_EQ(traced[1], "shared tm2 2 500 shared.tm2.1000.2.1.raw");
  EXPECT_EQ(traced[5], "shared tm2 2 500 shared.tm2.1000.2.1.1.raw");
}

TEST_F(TracedRuns, RoundsAsAsked) {
  for (int rounds : {0, 2}) {
    SCOPED_TRACE(rounds);
    std::remove((folder.root + "/traced.log").c_str());
    ToolRun run = runs({"--traces", std::to_string(rounds), "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(log().size(), rounds == 0 ? 2u : 4u);  // the drivers run as asked either way
    std::vector<std::string> traced;
    for (int round = 1; round <= rounds; ++round)
      for (const char* call : {"shared seq 1 1000 shared.seq.1000.1.", "shared tm2 4 250 shared.tm2.1000.4.",
                               "shared tm1 4 250 shared.tm1.1000.4."})
        traced.push_back(call + std::to_string(round) + ".raw");
    EXPECT_EQ(traced_log(), traced);
    if (rounds == 0) {
      EXPECT_EQ(report_folder_size(folder, "runs/traces"), -1);
      EXPECT_TRUE(has(run.out, "\n=== traced runs: none (--traces 0) ===\n")) << run.out;
    } else {
      EXPECT_EQ(
          names_in("runs/traces"),
          (std::vector<std::string>{"shared.seq.1000.1.1.txt", "shared.seq.1000.1.2.txt", "shared.tm1.1000.4.1.txt",
                                    "shared.tm1.1000.4.2.txt", "shared.tm2.1000.4.1.txt", "shared.tm2.1000.4.2.txt"}));
      EXPECT_TRUE(has(run.out, "--- traced round 2 of 2, shared: 3 runs ---\n")) << run.out;
    }
  }
}

TEST_F(TracedRuns, AFailedOneIsNamedAndNothingKeptIsLost) {
  const std::string raw = "runs/traces/shared.tm1.1000.4.1.raw";
  const std::pair<const char*, std::string> cases[] = {
      {"fail", "it exited with status 3"},
      {"none", "it wrote no trace to " + raw},
      {"bad", raw + ": line 3: records says 3, the file holds 1"},
      {"early", "record 0 of its trace, 1 to "},
      {"command", "its trace already has the command or launch lines that tv2runs adds"},
  };
  for (const auto& [how, why] : cases) {
    SCOPED_TRACE(how);
    for (const char* name : {"/traced.log", "/log"}) std::remove((folder.root + name).c_str());
    {
      std::ofstream mode(folder.root + "/trace.mode");
      mode << how << ":shared tm1 4 250\n";
    }
    ToolRun run = runs({"1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "tv2runs: traced round 1 of 1, shared: ../vorna2tm1/dry 4 250: " + why)) << run.err;
    EXPECT_EQ(text_lines(run.err).size(), 2u) << run.err;
    EXPECT_TRUE(has(run.err, "\ntv2runs: failed: traced runs (1)\n")) << run.err;
    EXPECT_TRUE(has(run.out, "=== traced runs: 2 kept in runs/traces/, 1 failed ===\n")) << run.out;
    // Every traced run still happens; the others and every timed one are kept, no temporary is.
    EXPECT_EQ(traced_log().size(), 3u);
    EXPECT_EQ(names_in("runs/traces"),
              (std::vector<std::string>{"shared.seq.1000.1.1.txt", "shared.tm2.1000.4.1.txt"}));
    EXPECT_EQ(text("runs/rv2tm1.1.txt"), member(call_of("tm1", 1)));
  }
}

TEST_F(TracedRuns, ALimitStopsATracedRunAsItStopsADriverRun) {
  ASSERT_TRUE(file_write(folder.root + "/trace.mode", "hang:shared tm2 4 250\n"));
  ToolRun run = runs({"--limit", "1", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.err,
      "tv2runs: traced round 1 of 1, shared: ../vorna2tm2/dry 4 250: it took longer than the limit of 1 s and was "
      "stopped\n"
      "tv2runs: failed: traced runs (1)\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the stopped program is still running";
  // The round goes on after it.
  EXPECT_EQ(names_in("runs/traces"), (std::vector<std::string>{"shared.seq.1000.1.1.txt", "shared.tm1.1000.4.1.txt"}));
}

TEST_F(TracedRuns, AStopSignalStartsNothingMoreAndNamesNoFailure) {
  private_make("1000\n", "4\n");
  ASSERT_TRUE(file_write(folder.root + "/trace.mode", "hang:shared tm2 4 250\n"));
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"--traces", "2", "1"}, folder.root + "/hung.pid", SIGTERM,
                                 [](pid_t) {});
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  // The stopped run is where it stopped, not a failure.
  EXPECT_EQ(run.err,
            "tv2runs: stopped by signal 15 (Terminated) in traced round 1 of 2, shared: ../vorna2tm2/dry 4 250; runs/ "
            "keeps what finished\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the traced program outlived tv2runs";
  EXPECT_EQ(traced_log(), (std::vector<std::string>{"shared seq 1 1000 shared.seq.1000.1.1.raw",
                                                    "shared tm2 4 250 shared.tm2.1000.4.1.raw"}));
  // No heading for the rounds that never start.
  EXPECT_TRUE(has(run.out, "--- traced round 1 of 2, shared: 3 runs ---\n")) << run.out;
  EXPECT_FALSE(has(run.out, "traced round 1 of 2, private")) << run.out;
  EXPECT_FALSE(has(run.out, "traced round 2 of 2")) << run.out;
  EXPECT_EQ(names_in("runs/traces"), (std::vector<std::string>{"shared.seq.1000.1.1.txt"}));
}

// Unable to come back to the run folder after a state's round, the traced runs stop at once
// rather than go on from the wrong folder.
TEST_F(TracedRuns, AWayBackThatFailsStopsThemAtOnce) {
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs")));
  ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
  ASSERT_TRUE(report_folder_write(folder, "runs/gencount.txt", "4\n"));
  int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(here, 0);
  ASSERT_EQ(chdir(report_folder_path(folder, "").c_str()), 0);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  runs_state_fchdir = [](int) {
    errno = EIO;
    return -1;
  };
  TracedOutcome outcome = runs_traced({runs_state_shared(), runs_state_shared()}, 2, out, err);
  runs_state_fchdir = fchdir;
  EXPECT_EQ(fchdir(here), 0);
  close(here);
  EXPECT_TRUE(outcome.lost);
  EXPECT_EQ(outcome.kept, 3);
  EXPECT_EQ(traced_log().size(), 3u);
  std::rewind(err);
  char text[200] = {};
  EXPECT_EQ(std::string(text, std::fread(text, 1, sizeof text - 1, err)),
            "tv2runs: traced round 1 of 2, shared: cannot come back to the run folder: Input/output error\n");
  std::fclose(out);
  std::fclose(err);
}

TEST_F(TracedRuns, ListsReadAsTheDriverReadsThem) {
  // No thread list: no parallel runs, as the driver takes it.
  ASSERT_EQ(std::remove(report_folder_path(folder, "gencount.txt").c_str()), 0);
  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(traced_log(), (std::vector<std::string>{"shared seq 1 1000 shared.seq.1000.1.1.raw"}));

  // No iteration list: the drivers fail (not here: fakes), and so does the round, by name.
  ASSERT_EQ(std::remove(report_folder_path(folder, "geninput.txt").c_str()), 0);
  run = runs({"1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tv2runs: traced round 1 of 1, shared: cannot open runs/geninput.txt: No such file or directory\n"
            "tv2runs: failed: traced runs (1)\n");
}

TEST_F(TracedRuns, AfterTheListsTheSeriesRanWith) {
  // A driver that edits the run folder's list, as a user might during the series: the later
  // rounds and the traces follow the copy kept in runs/, the one the report reads.
  ASSERT_TRUE(script_write(report_folder_path(folder, "tv2tm1"),
                           "printf '1000 1 7\\n\\n' > rv2tm1.txt\n"
                           "echo 2000 > \"$(dirname \"$0\")\"/geninput.txt\n"));
  ToolRun run = runs({"2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text("geninput.txt"), "2000\n");
  EXPECT_EQ(text("runs/rounds/2/geninput.txt"), "1000\n");
  EXPECT_EQ(traced_log(), (std::vector<std::string>{"shared seq 1 1000 shared.seq.1000.1.1.raw",
                                                    "shared tm2 4 250 shared.tm2.1000.4.1.raw",
                                                    "shared tm1 4 250 shared.tm1.1000.4.1.raw"}));
}

}  // namespace
