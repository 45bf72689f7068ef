// tv2runs's command line: what each accepted one means. Those refused are run end to end
// in runs_tool_test.cpp, where their usage message and untouched folder show.
#include "runs_args.h"

#include <gtest/gtest.h>

namespace {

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
    parsed.runs = parsed.traces = -7;
    std::string error;
    ASSERT_TRUE(runs_args_parse(c.args, &parsed, &error)) << error;
    EXPECT_EQ(parsed.runs, c.runs);
    EXPECT_EQ(parsed.traces, c.traces);
  }
}

TEST(RunsArgs, ErrorNamesTheArgumentAtFault) {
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
