// run/seq/dry as the driver starts it: exit statuses and what it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

// One set of arguments for the sequential program and the exit status it must end with.
struct SeqCase {
  const char* name;
  std::vector<std::string> args;
  int status;
};

// Lets gtest show a failing case by its name.
void PrintTo(const SeqCase& c, std::ostream* os) { *os << c.name; }

class SeqProgramTest : public ::testing::TestWithParam<SeqCase> {};

// The status decides what standard error must hold: nothing after a good run, the usage text after
// a refused one. Standard output is empty either way.
TEST_P(SeqProgramTest, ExitsWithItsStatus) {
  const SeqCase& c = GetParam();
  const ProgramRun run = run_program(DRY_SEQ_PATH, c.args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.status == 0) {
    EXPECT_EQ(run.err, "");
  } else {
    // Only the start of the usage line is looked for here; the private-state cases further down
    // compare the text in full.
    EXPECT_NE(run.err.find("usage: dry 1 N"), std::string::npos) << run.err;
  }
}

// The first argument is judged as a number, so "01" passes for 1, and "0100" is a decimal 100.
// Extra needs four arguments to be refused, because a third one would be taken as the trace file.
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

// The usage text alone would not tell which argument was refused, so the message has to quote it
// as it was given.
TEST(SeqProgramUsageTest, NamesTheBadArgument) {
  const ProgramRun run = run_program(DRY_SEQ_PATH, {"1", "10k"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'10k'"), std::string::npos) << run.err;
}

// The private-state twin run-private/seq/dry: its one copy checked, exactly what it writes.
struct PrivateSeqCase {
  // Also the last part of the gtest name, so it must be unique among these cases and hold no
  // spaces.
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;  // the whole of standard error
};

void PrintTo(const PrivateSeqCase& c, std::ostream* os) { *os << c.name; }

// Kept apart from SeqProgramTest because these cases carry the whole error text and run the other
// program.
class PrivateSeqProgramTest : public ::testing::TestWithParam<PrivateSeqCase> {};

// Standard error is compared for equality, so a run that ends with status 0 but reports anything
// still fails.
TEST_P(PrivateSeqProgramTest, WritesExactlyThisAndExitsWithItsStatus) {
  const PrivateSeqCase& c = GetParam();
  const ProgramRun run = run_program(DRY_SEQ_PRIVATE_PATH, c.args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
}

// The refused case expects two lines in order: first the fault, with the argument in quotes, then
// the usage. The adjacent literals join into one string, so the line breaks in the output are only
// those written as \n.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PrivateSeqProgramTest,
    ::testing::Values(PrivateSeqCase{"Zero", {"1", "0"}, 0, ""}, PrivateSeqCase{"One", {"1", "1"}, 0, ""},
                      PrivateSeqCase{"Thousand", {"1", "100000"}, 0, ""},
                      PrivateSeqCase{"FirstIsTwo",
                                     {"2", "5"},
                                     2,
                                     "dry: the first argument must be 1, not '2'\n"
                                     "usage: dry 1 N [FILE]   (N: iterations, a decimal integer from 0 to 2147483647; "
                                     "FILE: write a trace of the run there, exit status 3 if it cannot be written)\n"}),
    [](const ::testing::TestParamInfo<PrivateSeqCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
