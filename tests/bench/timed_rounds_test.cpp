// Programs timed side by side: each with its own arguments, once per round, from fresh
// copies that are gone afterwards; a failing one is named; and bench_interleave's lines
// against one of them.
#include "timed_rounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "process_run.h"
#include "temp_folder.h"
#include "text_file.h"

#ifndef BENCH_INTERLEAVE_PROGRAM
#error "BENCH_INTERLEAVE_PROGRAM must give bench_interleave's path"
#endif

namespace {

// Tests timed runs of several programs against small shell scripts that stand in for real ones.
// Each test writes its scripts into a temporary folder, runs them through timed_rounds_run or the
// bench_interleave program, and judges by the returned error, the printed lines or the log. The
// scripts append to one shared log, so the order of its lines is the order of the runs.
class SideBySide : public testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("timed-rounds");
    // A fatal failure here makes gtest skip the test body; with an empty folder the scripts' paths
    // would start at the file system's root.
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  // A fake that logs the path it runs from and its arguments, then runs body.
  std::string fake(const std::string& name, const std::string& body) {
    // Every script has the file name dry, so each needs a directory of its own to keep one from
    // overwriting another.
    std::filesystem::create_directories(folder + "/" + name);
    std::string path = folder + "/" + name + "/dry";
    // $0 is the path the script was started by, so a copy logs its own path, while the log's path
    // is fixed in the text and shared by all copies. The echo comes before body, so a run that
    // exits with 3 is logged too.
    EXPECT_TRUE(script_write(path, "echo \"$0 $*\" >> " + folder + "/log\n" + body + "\n"));
    return path;
  }
  std::string folder;
};

TEST_F(SideBySide, EachProgramRunsOncePerRoundWithItsOwnArgumentsFromAFreshCopy) {
  const std::string a = fake("a", "exit 0"), b = fake("b", "exit 0");
  TimedRounds runs;
  std::string error;
  ASSERT_TRUE(timed_rounds_run({{"a", {a, "1", "0"}}, {"b", {b, "100000", "0"}}}, 5, true, &runs, &error)) << error;
  ASSERT_EQ(runs.size(), 2u);
  for (const std::vector<TimedRun>& program : runs) {
    ASSERT_EQ(program.size(), 5u);
    for (const TimedRun& run : program) EXPECT_GT(run.wall_ms, 0);
  }
  const std::vector<std::string> log = file_lines(folder + "/log");
  ASSERT_EQ(log.size(), 10u);
  std::map<std::string, std::string> args_of;  // copy -> arguments
  for (size_t round = 0; round < 5; ++round) {
    std::set<std::string> copies;
    for (size_t k = 0; k < 2; ++k) {
      const std::string& line = log[2 * round + k];
      // The first space ends the path, so this relies on a temporary folder without spaces in its
      // name.
      const std::string path = line.substr(0, line.find(' ')), args = line.substr(line.find(' ') + 1);
      EXPECT_NE(path, a);
      EXPECT_NE(path, b);
      EXPECT_EQ(std::filesystem::path(path).filename(), "dry") << path;
      EXPECT_FALSE(std::filesystem::exists(path)) << path << " was left behind";
      // A path may come back in a later round, but then only with the same arguments.
      if (args_of.count(path) != 0) {
        EXPECT_EQ(args_of[path], args) << "one copy, one program's arguments";
      }
      args_of[path] = args;
      copies.insert(path);
    }
    EXPECT_EQ(copies.size(), 2u) << "round " << round << " ran one program twice";
  }
  std::set<std::string> args;
  for (const auto& [path, words] : args_of) args.insert(words);
  EXPECT_EQ(args, (std::set<std::string>{"1 0", "100000 0"}));
}

TEST_F(SideBySide, AFailingProgramIsNamedWithItsArgumentsAndNoCopyIsLeft) {
  const std::string good = fake("good", "exit 0"), bad = fake("bad", "exit 3");
  TimedRounds runs;
  std::string error;
  EXPECT_FALSE(timed_rounds_run({{"good", {good, "1", "0"}}, {"bad", {bad, "8", "2"}}}, 3, true, &runs, &error));
  // The message must give the original's path, not that of the copy that ran.
  EXPECT_EQ(error, bad + " 8 2 exited with status 3");
  for (const std::string& line : file_lines(folder + "/log"))
    EXPECT_FALSE(std::filesystem::exists(line.substr(0, line.find(' ')))) << line;

  // The same error string is passed again, so the earlier message must be replaced. Only the start
  // is compared; the reason after the colon is left open.
  EXPECT_FALSE(timed_rounds_run({{"missing", {folder + "/none", "1", "0"}}}, 1, true, &runs, &error));
  EXPECT_EQ(error.rfind("cannot start " + folder + "/none: ", 0), 0u) << error;
}

// The median of each round's difference decides a target line, in per cent of the other's
// median (the --against program's or another's) or in milliseconds.
TEST_F(SideBySide, TargetLinesAgainstAnotherProgram) {
  // slow is 100% over mid and 300% over the floor, each line 50% or more from its bar, so that a
  // loaded machine's start-ups cannot move a line across it.
  const std::string floor = fake("floor", "sleep 0.1"), mid = fake("mid", "sleep 0.2"),
                    slow = fake("slow", "sleep 0.4");
  // Targets come first, then 3 rounds, then the programs, separated by "--". Slow takes about 400
  // - 100 = 300 ms longer than floor, which misses the 100 ms bar and meets the 1000 ms one.
  ProcessRun run = process_run(BENCH_INTERLEAVE_PROGRAM,
                               {"--against",   "floor", "--within", "50",    "slow",        "--within", "400",  "slow",
                                "--within-of", "60",    "slow",     "mid",   "--within-of", "150",      "slow", "mid",
                                "--within-ms", "100",   "slow",     "floor", "--within-ms", "1000",     "slow", "floor",
                                "3",           "floor", floor,      "1",     "0",           "--",       "mid",  mid,
                                "1",           "0",     "--",       "slow",  slow,          "1",        "0"});
  // Three of the six targets are missed, yet the status must be 0: a missed target is a result,
  // not an error.
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const std::vector<std::string> lines = text_lines(run.out);
  std::vector<std::string> targets;
  for (const std::string& line : lines)
    if (line.rfind("target, ", 0) == 0) targets.push_back(line.substr(0, line.find(" (")));
  // The lines must come in the order of the options.
  EXPECT_EQ(targets,
            (std::vector<std::string>{
                "target, slow within 50% of the floor: MISSED", "target, slow within 400% of the floor: met",
                "target, slow within 60% of mid: MISSED", "target, slow within 150% of mid: met",
                "target, slow within 100 ms of the floor: MISSED", "target, slow within 1000 ms of the floor: met"}))
      << run.out;
}

TEST_F(SideBySide, BenchInterleaveNamesWhatIsWrongWithItsArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // This program would succeed, so a failure can only come from the arguments.
  const std::string p = fake("p", "exit 0");
  const Case cases[] = {
      {{"0", "a", p}, "bench_interleave: ROUNDS must be a positive integer, not '0'\n"},
      {{"2", "a"}, "bench_interleave: a has no PROGRAM\n"},
      {{"--against", "b", "2", "a", p}, "bench_interleave: no program is named 'b'\n"},
      {{"--against", "a", "--within-of", "5", "a", "c", "2", "a", p}, "bench_interleave: no program is named 'c'\n"},
      {{"--against", "a", "--within-of", "x", "a", "a", "2", "a", p},
       "bench_interleave: --within-of takes a percentage, not 'x'\n"},
      {{"--odd", "2", "a", p}, "bench_interleave: unknown option or missing value: --odd\n"},
  };
  for (const Case& c : cases) {
    ProcessRun run = process_run(BENCH_INTERLEAVE_PROGRAM, c.args);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.status, 2);
    // Each message ends in a newline, so the whole first line must match, while more text may
    // follow it.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

}  // namespace
