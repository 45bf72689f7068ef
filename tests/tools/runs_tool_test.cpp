// tv2runs end to end, in a run folder whose drivers and benchmark programs are fakes:
// the drivers log each call and write a results file naming it (runs_fixture.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "machine_line.h"
#include "runs_fixture.h"
#include "startup_file.h"

namespace {

using RunsTool = RunsFolderTest;

TEST_F(RunsTool, ThreeInterleavedRunsByDefault) {
  ToolRun run = runs({});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Every round runs each driver once, in the order it kept.
  std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_EQ(rounds.size(), 3u) << text("runs/order.txt");
  for (std::vector<std::string> round : rounds) {
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::string>{"tm1", "tm2"}));
  }
  EXPECT_EQ(log(), ordered_log());
  EXPECT_EQ(text("runs/order.txt").rfind("seed ", 0), 0u) << text("runs/order.txt");
  // No private folder: the series is what it always was, and says why there is no twin.
  EXPECT_EQ(run.out.rfind("private series: not run, ../../run-private/tv2 is not there\n", 0), 0u) << run.out;
  EXPECT_FALSE(has(run.out, "private tv2tm")) << run.out;

  // A line per round on the terminal; each driver's output kept in its round's folder.
  EXPECT_EQ(lines_untimed(run.out, {"round ", "=== run ", "table of "}),
            (std::vector<std::string>{"round 1 of 3: 1 of 1 cell open", "round 2 of 3: 1 of 1 cell open",
                                      "round 3 of 3: 1 of 1 cell open"}));
  // With the time spent and about what is left at the pace so far.
  const std::vector<std::string> rounds_said = lines_starting(run.out, {"round 3 of 3: "});
  ASSERT_EQ(rounds_said.size(), 1u);
  EXPECT_TRUE(
      std::regex_match(rounds_said[0], std::regex("round 3 of 3: 1 of 1 cell open, [0-9]+ s spent, about 0 s left")))
      << rounds_said[0];
  for (int i = 1; i <= 3; ++i) {
    const std::string round = "runs/rounds/" + std::to_string(i) + "/";
    EXPECT_EQ(text(round + "tv2tm2.console.txt"), "table of tm2, call " + std::to_string(call_of("tm2", i)) + "\n");
    EXPECT_EQ(text(round + "tv2tm1.console.txt"), "table of tm1, call " + std::to_string(call_of("tm1", i)) + "\n");
    EXPECT_EQ(text(round + "geninput.txt"), "1000\n");
    EXPECT_EQ(text(round + "gencount.txt"), "4\n");
    EXPECT_EQ(text(round + "slots.txt"), "0\n");
    EXPECT_EQ(text("runs/rv2tm2." + std::to_string(i) + ".txt"), member(call_of("tm2", i))) << i;
    EXPECT_EQ(text("runs/rv2tm1." + std::to_string(i) + ".txt"), member(call_of("tm1", i))) << i;
  }
  EXPECT_EQ(report_folder_size(folder, "runs/rv2tm2.4.txt"), -1);
  // The run folder's own files are not touched; the lists go with the series.
  EXPECT_EQ(report_folder_size(folder, "rv2tm2.txt"), -1);
  EXPECT_EQ(report_folder_size(folder, "rv2tm1.txt"), -1);
  EXPECT_EQ(text("runs/geninput.txt"), "1000\n");
  EXPECT_EQ(text("runs/gencount.txt"), "4\n");
  // The programs, linked beside the round folders as the drivers find them.
  for (const char* program : {"seq", "vorna2tm1", "vorna2tm2"})
    EXPECT_TRUE(std::filesystem::equivalent(report_folder_path(folder, std::string("runs/rounds/") + program),
                                            folder.root + "/" + program))
        << program;

  StartupFigures figures;
  std::string error;
  ASSERT_TRUE(startup_read(report_folder_path(folder, "runs/startup.txt"), &figures, &error)) << error;
  EXPECT_EQ(figures.rounds, 51);
  EXPECT_GT(figures.seq_ms, 0);
  EXPECT_TRUE(has(run.out, "=== start-up: 51 rounds")) << run.out;

  // The machine it ran on, as the report would name this one.
  Machine machine;
  ASSERT_TRUE(machine_read(report_folder_path(folder, "runs/machine.txt"), &machine, &error)) << error;
  EXPECT_TRUE(machine_same(machine, machine_now())) << machine_line_format(machine);

  EXPECT_EQ(names_in("runs"), (std::vector<std::string>{"gencount.txt", "geninput.txt", "machine.txt", "order.txt",
                                                        "rounds", "rv2tm1.1.txt", "rv2tm1.2.txt", "rv2tm1.3.txt",
                                                        "rv2tm2.1.txt", "rv2tm2.2.txt", "rv2tm2.3.txt", "startup.txt",
                                                        "traces", "transfers.after.txt", "transfers.before.txt"}));
}

// --verbose shows each driver's table under its heading, as the driver wrote it.
TEST_F(RunsTool, VerboseShowsEveryTable) {
  ToolRun run = runs({"--verbose", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected;
  const std::vector<std::vector<std::string>> rounds = orders();
  ASSERT_EQ(rounds.size(), 2u);
  for (int i = 1; i <= 2; ++i) {
    for (const std::string& step : rounds[static_cast<size_t>(i - 1)]) {
      expected.push_back("=== run " + std::to_string(i) + " of 2: tv2" + step + " ===");
      expected.push_back("table of " + step + ", call " + std::to_string(call_of(step, i)));
    }
    expected.push_back("round " + std::to_string(i) + " of 2: 1 of 1 cell open");
  }
  EXPECT_EQ(lines_untimed(run.out, {"round ", "=== run ", "table of "}), expected);
}

TEST_F(RunsTool, KRunsOfEach) {
  for (int k : {1, 4}) {
    SCOPED_TRACE(k);
    std::remove((folder.root + "/log").c_str());
    ToolRun run = runs({std::to_string(k)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(log().size(), 2u * k);
    EXPECT_GT(report_folder_size(folder, "runs/rv2tm1." + std::to_string(k) + ".txt"), 0);
    EXPECT_EQ(report_folder_size(folder, "runs/rv2tm1." + std::to_string(k + 1) + ".txt"), -1);
    EXPECT_TRUE(has(run.out, "round " + std::to_string(k) + " of " + std::to_string(k) + ": ")) << run.out;
  }
}

TEST_F(RunsTool, EarlierSeriesIsMovedAside) {
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs")));
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2.1.txt", "earlier series\n"));
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs.prev")));
  ASSERT_TRUE(report_folder_write(folder, "runs.prev/older.txt", "older series\n"));

  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text("runs.prev/rv2tm2.1.txt"), "earlier series\n");
  EXPECT_EQ(report_folder_size(folder, "runs.prev/older.txt"), -1);
  EXPECT_EQ(text("runs/rv2tm2.1.txt"), member(call_of("tm2", 1)));
}

TEST_F(RunsTool, FailedRunGivesExitOneWithEveryRunDone) {
  ASSERT_TRUE(report_folder_write(folder, "fail.tm1", "2\n"));
  ToolRun run = runs({"3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(log().size(), 6u);
  EXPECT_EQ(run.err,
            "tv2runs: run 2 of 3: tv2tm1: ./tv2tm1 exited with status 1\n"
            "tv2runs: failed: run 2 of 3: tv2tm1\n");
  // The failed run's results are kept like any other's.
  EXPECT_EQ(text("runs/rv2tm1.2.txt"), member(call_of("tm1", 2)));
  EXPECT_EQ(text("runs/rv2tm1.3.txt"), member(call_of("tm1", 3)));
}

// A failed run's own messages still reach the terminal, while its table goes to its file.
TEST_F(RunsTool, AFailedRunsMessagesStillShow) {
  ASSERT_TRUE(script_write(report_folder_path(folder, "tv2tm2"),
                           "echo 'a table line'\n"
                           "echo 'tv2tm2: ../vorna2tm2/dry 4 250 exited with status 1' >&2\n"
                           "printf '1000 1 0\\n\\n' > rv2tm2.txt\n"
                           "exit 1\n"));
  ToolRun run = runs({"1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "tv2tm2: ../vorna2tm2/dry 4 250 exited with status 1\n")) << run.err;
  EXPECT_TRUE(has(run.err, "tv2runs: run 1 of 1: tv2tm2: ./tv2tm2 exited with status 1\n")) << run.err;
  EXPECT_FALSE(has(run.out, "a table line")) << run.out;
  EXPECT_EQ(text("runs/rounds/1/tv2tm2.console.txt"), "a table line\n");
}

TEST_F(RunsTool, MissingDriverFailsEachOfItsRunsAndKeepsNoStaleFile) {
  ASSERT_EQ(std::remove(report_folder_path(folder, "tv2tm1").c_str()), 0);
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 99 99\n\n"));  // from some earlier run
  ToolRun run = runs({"2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(log(), (std::vector<std::string>{"tm2", "tm2"}));
  const std::string why =
      "cannot start " + folder.root +
      "/run/tv2tm1: No such file or directory; it left no rv2tm1.txt; nothing is kept for this run\n";
  EXPECT_EQ(run.err, "tv2runs: run 1 of 2: tv2tm1: " + why + "tv2runs: run 2 of 2: tv2tm1: " + why +
                         "tv2runs: failed: run 1 of 2: tv2tm1, run 2 of 2: tv2tm1\n");
  EXPECT_EQ(report_folder_size(folder, "runs/rv2tm1.1.txt"), -1);
  EXPECT_EQ(text("rv2tm1.txt"), "1000 99 99\n\n");
  EXPECT_EQ(text("runs/rv2tm2.2.txt"), member(2));
  // Its console output, the starting error aside (on the terminal), is kept: none.
  EXPECT_EQ(text("runs/rounds/1/tv2tm1.console.txt"), "");
}

TEST_F(RunsTool, StartupFailureStillRunsTheSeries) {
  ASSERT_EQ(std::remove((folder.root + "/vorna2tm1/dry").c_str()), 0);
  ToolRun run = runs({"1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(log().size(), 2u);
  EXPECT_TRUE(has(run.err, "tv2runs: start-up: cannot start ../vorna2tm1/dry: No such file or directory\n")) << run.err;
  // The missing program's traced run fails as well, by name.
  EXPECT_TRUE(has(run.err,
                  "tv2runs: traced round 1 of 1, shared: ../vorna2tm1/dry 4 250: cannot start ../vorna2tm1/dry: "
                  "No such file or directory\n"))
      << run.err;
  EXPECT_TRUE(has(run.err, "tv2runs: failed: start-up, traced runs (1)\n")) << run.err;
  EXPECT_EQ(report_folder_size(folder, "runs/startup.txt"), -1);
  EXPECT_EQ(text("runs/rv2tm1.1.txt"), member(call_of("tm1", 1)));
}

TEST_F(RunsTool, BadKIsAUsageError) {
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs")));
  ASSERT_TRUE(report_folder_write(folder, "runs/rv2tm2.1.txt", "kept\n"));
  const std::vector<std::vector<std::string>> cases = {{"0"},
                                                       {"-1"},
                                                       {"x"},
                                                       {"3x"},
                                                       {""},
                                                       {"+3"},
                                                       {"1.5"},
                                                       {"99999999999"},
                                                       {"2", "3"},
                                                       {"--traces"},
                                                       {"2", "--traces"},
                                                       {"--traces", "-1"},
                                                       {"--traces", "x"},
                                                       {"--traces", ""},
                                                       {"--traces", "1", "--traces", "1"},
                                                       {"--traces", "2", "0"},
                                                       {"-t", "2"},
                                                       {"--limit"},
                                                       {"--limit", "0"},
                                                       {"--limit", "1.5"},
                                                       {"--limits", "3"},
                                                       {"--", "--limit", "3"},
                                                       {"-", "-", "3"},
                                                       {"--limit", "2", "--limit", "3"},
                                                       {"--budget", "60"},
                                                       {"--until-decided", "--max-runs", "3", "5"},
                                                       {"--until-decided", "--margin", "100"},
                                                       {"--until-decided", "--max-runs", "0"}};
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    ToolRun run = runs(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(
        has(run.err,
            "usage: tv2runs [--traces R] [--limit SECONDS] [--verbose] [--against DIR] [--until-decided [--max-runs "
            "N] [--budget SECONDS] [--margin PERCENT]] [K]\n"))
        << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(text("runs/rv2tm2.1.txt"), "kept\n");
  EXPECT_EQ(report_folder_size(folder, "runs.prev"), -1);
}

TEST_F(RunsTool, HelpAndTheEndOfOptions) {
  ToolRun help = runs({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tv2runs [--traces R] [--limit SECONDS] [--verbose] [--against DIR] [--until-decided "
                           "[--max-runs N] [--budget SECONDS] [--margin PERCENT]] [K]\n",
                           0),
            0u)
      << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(report_folder_size(folder, "runs"), -1);

  ToolRun run = runs({"--limit", "20", "--", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(log().size(), 4u);
}

TEST_F(RunsTool, AnEmptySeriesDoesNotPushTheOneBeforeOut) {
  // The last series failed at once: its runs/ holds the lists and nothing else.
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs")));
  ASSERT_TRUE(report_folder_write(folder, "runs/geninput.txt", "1000\n"));
  ASSERT_TRUE(std::filesystem::create_directory(report_folder_path(folder, "runs.prev")));
  ASSERT_TRUE(report_folder_write(folder, "runs.prev/rv2tm2.1.txt", "the good series\n"));

  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text("runs.prev/rv2tm2.1.txt"), "the good series\n");
  const std::string first = text("runs/rv2tm2.1.txt");
  EXPECT_EQ(first, member(call_of("tm2", 1)));

  // A series that did produce a run still moves aside as before.
  ASSERT_EQ(runs({"1"}).status, 0);
  EXPECT_EQ(text("runs.prev/rv2tm2.1.txt"), first);
}

TEST_F(RunsTool, ASecondSeriesInTheFolderIsRefusedNamingTheFirst) {
  // Another tv2runs holds the folder.
  int lock = open(report_folder_path(folder, "runs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  // The lock belongs to the test's own open descriptor and lasts until that is closed. Opening it
  // with O_CLOEXEC keeps programs started meanwhile from inheriting a copy that would hold the
  // lock longer.
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  // The refusal quotes this text as the holder's pid. The lock itself decides whether the folder
  // is taken, so the number need not belong to a running process.
  ASSERT_EQ(write(lock, "4242\n", 5), 5);
  ToolRun refused = runs({"1"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tv2runs: another series is running in this folder (tv2runs, pid 4242, holding runs.lock); nothing was "
            "started\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(report_folder_size(folder, "runs"), -1);

  // Once it is gone, the folder is free, whatever runs.lock still says.
  close(lock);
  ToolRun run = runs({"1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The new holder replaces the old text with its own, so a later refusal would not name a process
  // that has gone.
  EXPECT_NE(text("runs.lock"), "4242\n");
}

TEST_F(RunsTool, AStopSignalStopsTheDriverKeepsWhatFinishedAndEndsTheSeries) {
  ASSERT_TRUE(report_folder_write(folder, "hang.tm1", "1\n"));
  ToolRun second;
  pid_t first = 0;
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"3"}, folder.root + "/hung.pid", SIGTERM, [&](pid_t pid) {
    first = pid;
    second = runs({"1"});
  });
  // While the first series ran, a second was refused and named it.
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "tv2runs: another series is running in this folder (tv2runs, pid " + std::to_string(first) +
                            ", holding runs.lock); nothing was started\n");

  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(run.err,
            "tv2runs: run 1 of 3: tv2tm1: ./tv2tm1 was killed by signal 15 (Terminated)\n"
            "tv2runs: stopped by signal 15 (Terminated) in run 1 of 3: tv2tm1; runs/ keeps what finished\n");
  pid_t hung = hung_pid();
  ASSERT_GT(hung, 0);
  EXPECT_NE(kill(hung, 0), 0) << "the driver outlived tv2runs";
  // Round 1 up to the stopped run, and nothing after it.
  std::vector<std::string> until = ordered_log();
  ASSERT_FALSE(until.empty());
  until.resize(static_cast<size_t>(std::find(until.begin(), until.end(), "tm1") - until.begin()) + 1);
  EXPECT_EQ(log(), until);
  if (until.size() == 2) {
    EXPECT_EQ(text("runs/rv2tm2.1.txt"), member(1));
  }
  EXPECT_EQ(text("runs/rv2tm1.1.txt"), member(call_of("tm1", 1)));  // what it wrote before it was stopped
  EXPECT_EQ(report_folder_size(folder, "runs/rv2tm2.2.txt"), -1);
  // Cut in its first round, the series leaves the folder's lists as they were.
  EXPECT_EQ(text("geninput.txt"), "1000\n");
  EXPECT_EQ(text("gencount.txt"), "4\n");
}

TEST_F(RunsTool, ADriverRunPastTheLimitIsStoppedAndTheSeriesGoesOn) {
  ASSERT_TRUE(report_folder_write(folder, "hang.tm2", "1\n"));
  ToolRun run = runs({"--limit", "1", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tv2runs: run 1 of 2: tv2tm2: ./tv2tm2 took longer than the limit of 1 s and was stopped\n"
            "tv2runs: failed: run 1 of 2: tv2tm2\n");
  EXPECT_NE(kill(hung_pid(), 0), 0) << "the stopped driver is still running";
  EXPECT_EQ(log(), ordered_log());
  EXPECT_EQ(log().size(), 4u);
  EXPECT_EQ(text("runs/rv2tm2.2.txt"), member(call_of("tm2", 2)));
}

// A runs.lock that an earlier series left with a longer pid in it holds only the new
// holder's pid, so a second series names the right one.
TEST_F(RunsTool, TheLockHoldsOnlyItsHoldersPid) {
  // Longer than the pid that will replace it, so leftovers would show. Writing "4242\n" over it
  // without cutting the file would leave "4242\n6789012\n".
  ASSERT_TRUE(report_folder_write(folder, "runs.lock", "123456789012\n"));
  ASSERT_TRUE(report_folder_write(folder, "hang.tm2", "1\n"));
  std::string held;
  ToolRun second;
  pid_t holder = 0;
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"1"}, folder.root + "/hung.pid", SIGTERM, [&](pid_t pid) {
    holder = pid;
    // Read while the holder is alive and before the second series starts, so the text can only be
    // what the holder wrote.
    held = text("runs.lock");
    second = runs({"1"});
  });
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_EQ(held, std::to_string(holder) + "\n");
  EXPECT_EQ(second.err, "tv2runs: another series is running in this folder (tv2runs, pid " + std::to_string(holder) +
                            ", holding runs.lock); nothing was started\n");
}

// The first stop signal is the one tv2runs ends by, whatever comes after it: both are passed
// on to the running driver.
TEST_F(RunsTool, TheFirstStopSignalIsTheOneItEndsBy) {
  const std::string seen = folder.root + "/signals", ready = folder.root + "/hung.pid";
  // This driver notes SIGTERM and carries on, and quits only on SIGINT, so both signals must reach
  // it for the series to end. It writes its pid to a temporary name and renames it, so the ready
  // file is never seen half written. The sleeps are short because the shell runs a trap only once
  // the current command has finished.
  ASSERT_TRUE(script_write(report_folder_path(folder, "tv2tm2"), "trap 'echo TERM >> " + seen +
                                                                     "' TERM\n"
                                                                     "trap 'echo INT >> " +
                                                                     seen +
                                                                     "; exit 130' INT\n"
                                                                     "echo $$ > " +
                                                                     ready + ".tmp && mv " + ready + ".tmp " + ready +
                                                                     "\n"
                                                                     "while :; do sleep 0.05; done\n"));
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"1"}, ready, SIGINT, [&](pid_t pid) {
    // The callback sends SIGTERM itself. The SIGINT given to tool_run_stopped follows when the
    // callback returns, which makes SIGTERM the first of the two.
    kill(pid, SIGTERM);
    // SIGINT only once the driver has had SIGTERM: sent together, the lower number comes first.
    for (int step = 0; step < 2000 && file_text(seen).empty(); ++step) {
      // Waits 10 ms a step, about 20 s in all at most. If SIGTERM never reaches the driver, the
      // wait gives up and the comparison below fails, instead of the test hanging here.
      timespec pause = {0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
  });
  EXPECT_EQ(file_text(seen), "TERM\nINT\n");
  // The driver survived SIGTERM and left on SIGINT, yet tv2runs must end by SIGTERM: the order of
  // arrival decides, not the signal that finally ended the driver.
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
  EXPECT_TRUE(has(run.err,
                  "tv2runs: stopped by signal 15 (Terminated) in run 1 of 1: tv2tm2; runs/ keeps what "
                  "finished\n"))
      << run.err;
}

// However tv2runs ends, no child of its own is left running: a hang-up or a quit is a stop
// signal like SIGTERM, and a SIGKILL, which nothing can catch, ends them by their
// parent-death signal. Orphans come to this test, which waits for them.
struct EndCase {
  const char* name;
  int signal_number;
  bool in_ceiling;  // else while a driver runs
};

class RunsEnd : public RunsFolderTest, public ::testing::WithParamInterface<EndCase> {
 protected:
  void SetUp() override {
    RunsFolderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override {
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    RunsFolderTest::TearDown();
  }

  // Whether the process has ended within 5 s: reaped by tv2runs, or by this test once orphaned.
  static bool ended_soon(pid_t pid) {
    for (int step = 0; step < 500; ++step) {
      pid_t waited = waitpid(pid, nullptr, WNOHANG);
      if (waited == pid || (waited < 0 && kill(pid, 0) != 0)) return true;
      timespec pause = {0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);  // not left behind when the test fails
    waitpid(pid, nullptr, 0);
    return false;
  }
};

TEST_P(RunsEnd, NoChildOutlivesIt) {
  const EndCase& c = GetParam();
  std::string what = "tv2tm1";
  if (c.in_ceiling) {
    private_make("1000\n", "2\n");
    ASSERT_TRUE(file_write(folder.root + "/ceiling.mode", "hang\n"));
    what = "ceiling";
  } else {
    ASSERT_TRUE(report_folder_write(folder, "hang.tm1", "1\n"));
  }
  ToolRun run = tool_run_stopped(folder, TV2RUNS_PROGRAM, {"--traces", "0", "2"}, folder.root + "/hung.pid",
                                 c.signal_number, [](pid_t) {});
  EXPECT_EQ(run.signal, c.signal_number) << run.err;
  if (c.signal_number != SIGKILL) {
    EXPECT_TRUE(has(run.err, "tv2runs: stopped by signal " + std::to_string(c.signal_number) + " (" +
                                 strsignal(c.signal_number) + ") in run 1 of 2: " + what +
                                 "; runs/ keeps what finished\n"))
        << run.err;
  }
  std::vector<pid_t> children;
  if (c.in_ceiling) {
    // Every process of the ceiling that started: "start private seq 1 P <pid>".
    for (const std::string& line : ceiling_log()) {
      std::istringstream words(line);
      std::string word, last;
      while (words >> word) last = word;
      if (line.rfind("start ", 0) == 0) children.push_back(static_cast<pid_t>(std::stol(last)));
    }
  } else {
    children.push_back(hung_pid());
  }
  ASSERT_FALSE(children.empty());
  for (pid_t child : children) {
    ASSERT_GT(child, 0);
    EXPECT_TRUE(ended_soon(child)) << "process " << child << " outlived tv2runs";
  }
  // Nothing started after the signal: round 1 at most, in its shuffled order, a driver run
  // stopped in it the last.
  const std::vector<std::string> started = log();
  EXPECT_LE(started.size(), c.in_ceiling ? 4u : 2u) << ::testing::PrintToString(started);
  if (!c.in_ceiling) {
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), "tm1");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, RunsEnd,
    ::testing::Values(EndCase{"HangUpInADriverRun", SIGHUP, false}, EndCase{"QuitInADriverRun", SIGQUIT, false},
                      EndCase{"KillInADriverRun", SIGKILL, false}, EndCase{"HangUpInTheCeiling", SIGHUP, true},
                      EndCase{"QuitInTheCeiling", SIGQUIT, true}, EndCase{"KillInTheCeiling", SIGKILL, true}),
    [](const ::testing::TestParamInfo<EndCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
