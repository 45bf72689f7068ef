// run/seq/dry as the driver starts it: exit statuses and what it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

struct SeqCase {
  const char* name;
  std::vector<std::string> args;
  int status;
};

void PrintTo(const SeqCase& c, std::ostream* os) { *os << c.name; }

class SeqProgramTest : public ::testing::TestWithParam<SeqCase> {};

TEST_P(SeqProgramTest, ExitsWithItsStatus) {
  const SeqCase& c = GetParam();
  const ProgramRun run = run_program(DRY_SEQ_PATH, c.args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.status == 0) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find("usage: dry 1 N"), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SeqProgramTest,
    ::testing::Values(SeqCase{"Zero", {"1", "0"}, 0}, SeqCase{"One", {"1", "1"}, 0},
                      SeqCase{"Thousand", {"1", "1000"}, 0}, SeqCase{"LeadingZeros", {"01", "0100"}, 0},
                      SeqCase{"NoArguments", {}, 2}, SeqCase{"OnlyOne", {"1"}, 2},
                      SeqCase{"Extra", {"1", "5", "t.txt", "5"}, 2}, SeqCase{"FirstIsTwo", {"2", "5"}, 2},
                      SeqCase{"FirstIsZero", {"0", "5"}, 2}, SeqCase{"FirstNotANumber", {"one", "5"}, 2},
                      SeqCase{"Negative", {"1", "-1"}, 2}, SeqCase{"MostNegative", {"1", "-2147483648"}, 2},
                      SeqCase{"BeyondInt32", {"1", "2147483648"}, 2}, SeqCase{"NotANumber", {"1", "many"}, 2},
                      SeqCase{"TrailingText", {"1", "10k"}, 2}, SeqCase{"Empty", {"1", ""}, 2},
                      SeqCase{"PlusSign", {"1", "+10"}, 2}, SeqCase{"Hexadecimal", {"1", "0x10"}, 2}),
    [](const ::testing::TestParamInfo<SeqCase>& param_info) { return std::string(param_info.param.name); });

TEST(SeqProgramUsageTest, NamesTheBadArgument) {
  const ProgramRun run = run_program(DRY_SEQ_PATH, {"1", "10k"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'10k'"), std::string::npos) << run.err;
}

}  // namespace
