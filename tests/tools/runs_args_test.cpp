// tv2runs's command line: what each accepted one means. Those refused are run end to end
// in runs_tool_test.cpp, where their usage message and untouched folder show.
#include "runs_args.h"

#include <gtest/gtest.h>

namespace {

// One accepted command line and the K and traced rounds it must give; a row that leaves either out
// expects the default, so the empty row pins 3 and 1.
struct ArgsCase {
  std::vector<std::string> args;
  int runs, traces;
};

TEST(RunsArgs, KAndOptionsInAnyOrder) {
  const ArgsCase cases[] = {
      {{}, 3, 1},
      {{"5"}, 5, 1},
      {{"--traces", "0"}, 3, 0},
      {{"--traces", "2", "4"}, 4, 2},
      {{"4", "--traces", "2"}, 4, 2},
      {{"1", "--traces", "10"}, 1, 10},
      {{"--limit", "60", "--traces", "0", "2"}, 2, 0},
      {{"--traces", "2", "--", "4"}, 4, 2},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    RunsOptions parsed;
    // No row expects -7, so a field the parser leaves untouched fails the checks below. The
    // defaults must therefore be written by the parse itself, even for an empty command line.
    parsed.runs = parsed.traces = -7;
    std::string error;
    ASSERT_TRUE(runs_args_parse(c.args, &parsed, &error)) << error;
    EXPECT_EQ(parsed.runs, c.runs);
    EXPECT_EQ(parsed.traces, c.traces);
  }
}

TEST(RunsArgs, ErrorNamesTheArgumentAtFault) {
  // Messages are compared whole, so rewording one in the parser means changing its row here. After
  // "--" an option is read as K: "--", "--limit", "3" faults '--limit' as a bad K, before the 3
  // could count as a second one.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"0"}, "K must be a positive integer, not '0'"},
      {{"2", "3"}, "one K at most, not '3' as well"},
      {{"--traces"}, "--traces needs R, the rounds of traced runs (0 or more)"},
      {{"--traces", "-1"}, "--traces needs R, the rounds of traced runs (0 or more), not '-1'"},
      {{"--traces", "1", "--traces", "2"}, "--traces given twice"},
      {{"--limit", "0"}, "--limit needs a positive whole number of seconds, not '0'"},
      {{"--limit", "5", "--limit", "5"}, "--limit given twice"},
      {{"--limits", "3"}, "unknown option '--limits'"},
      {{"--", "--limit", "3"}, "K must be a positive integer, not '--limit'"},
      {{"--budget", "60"}, "--budget is for --until-decided"},
      {{"--margin", "3"}, "--margin is for --until-decided"},
      {{"--against"}, "--against needs DIR, another build's run folder"},
      {{"--against", ""}, "--against needs DIR, another build's run folder"},
      {{"--until-decided", "--max-runs", "3", "5"}, "K (5) is more than --max-runs (3)"},
      {{"--until-decided", "--max-runs", "1001"},
       "--max-runs needs N, the most runs of each driver (1 to 1000), not '1001'"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    RunsOptions parsed;
    std::string error;
    EXPECT_FALSE(runs_args_parse(args, &parsed, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace

namespace {

// One RunsOptions goes through all three parses, so each must also replace what the one before
// left in it.
TEST(RunsArgs, UntilDecidedTakesItsPlanFromTheOptions) {
  RunsOptions parsed;
  std::string error;
  ASSERT_TRUE(runs_args_parse({"--until-decided", "6"}, &parsed, &error)) << error;
  EXPECT_TRUE(parsed.until_decided);
  EXPECT_EQ(parsed.runs, 6);
  EXPECT_EQ(parsed.max_runs, runs_max_default);
  EXPECT_EQ(parsed.budget_s, runs_budget_default_s);
  EXPECT_EQ(parsed.margin_percent, 5);
  // --margin and --budget come before --until-decided here, so the parser can refuse them as
  // lacking it only once it has read the whole line.
  ASSERT_TRUE(
      runs_args_parse({"--margin", "3", "--budget", "90", "--until-decided", "--max-runs", "20", "4"}, &parsed, &error))
      << error;
  EXPECT_EQ(parsed.runs, 4);
  EXPECT_EQ(parsed.max_runs, 20);
  EXPECT_EQ(parsed.budget_s, 90);
  EXPECT_EQ(parsed.margin_percent, 3);
  // until_decided is still true from the parse above; a plain K has to clear it.
  ASSERT_TRUE(runs_args_parse({"4"}, &parsed, &error)) << error;
  EXPECT_FALSE(parsed.until_decided);
}

}  // namespace
