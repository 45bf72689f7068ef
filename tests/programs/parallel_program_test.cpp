// vorna2tm1/dry and vorna2tm2/dry as the driver starts them (linked as the Release build
// links them), in run/ and in the private-state twin run-private/: exactly what they
// write, and their exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace {

// Compared in full, so a change to the programs' usage text has to be made here as well.
const std::string usage_line =
    "usage: dry T P [FILE]   (T: threads, from 1 to 2147483647; P: iterations per thread, from 0 to 2147483647;"
    " FILE: write a trace of the run there, exit status 3 if it cannot be written)\n";

// One set of arguments with the exit status and the error text that every program under test must
// give for it.
struct ParallelCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;  // the whole of standard error
};

void PrintTo(const ParallelCase& c, std::ostream* os) { *os << c.name; }

// The parameter pairs a program's path with a case, so all programs are held to the same
// expectations.
class ParallelProgramTest : public ::testing::TestWithParam<std::tuple<const char*, ParallelCase>> {};

// Standard output must stay empty in failing runs too: complaints go to standard error, which is
// compared whole, so a stray warning also fails the test.
TEST_P(ParallelProgramTest, WritesExactlyThisAndExitsWithItsStatus) {
  const auto& [path, c] = GetParam();
  const ProgramRun run = run_program(path, c.args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, c.err);
}

// Combine crosses 4 programs with 9 cases, giving 36 tests. Bad arguments end with status 2 and a
// line naming the fault before the usage text; 0 iterations are accepted while 0 threads are not.
INSTANTIATE_TEST_SUITE_P(
    Runs, ParallelProgramTest,
    ::testing::Combine(
        ::testing::Values(DRY_TM1_PATH, DRY_TM2_PATH, DRY_TM1_PRIVATE_PATH, DRY_TM2_PRIVATE_PATH),
        ::testing::Values(
            ParallelCase{"OneChunk", {"1", "1000"}, 0, ""}, ParallelCase{"ConcurrentChunks", {"4", "1000"}, 0, ""},
            ParallelCase{
                "FourArguments", {"2", "5", "t.txt", "x"}, 2, "dry: expected 2 or 3 arguments, got 4\n" + usage_line},
            ParallelCase{"NoArguments", {}, 2, "dry: expected 2 or 3 arguments, got 0\n" + usage_line},
            ParallelCase{"EmptyChunks", {"5", "0"}, 0, ""},
            // Far more runtime threads than tm2 has kernel threads: it reuses them.
            ParallelCase{"ManyThreads", {"300", "20"}, 0, ""},
            ParallelCase{"ZeroThreads", {"0", "5"}, 2, "dry: the thread count 0 is less than 1\n" + usage_line},
            ParallelCase{
                "NegativeCount", {"2", "-1"}, 2, "dry: the iterations per thread -1 is less than 0\n" + usage_line},
            ParallelCase{"NotANumber",
                         {"2", "5x"},
                         2,
                         "dry: the iterations per thread '5x' is not a decimal 32-bit integer\n" + usage_line})),
    [](const ::testing::TestParamInfo<ParallelProgramTest::ParamType>& run_info) {
      // Both parts of the name come from the path, since the case name alone would repeat for each
      // program and gtest requires unique names. A path with run-private and vorna2tm1 gives
      // "private_tm1_OneChunk"; one without vorna2tm1 counts as tm2.
      const std::string path = std::get<0>(run_info.param);
      const std::string variant = path.find("vorna2tm1") != std::string::npos ? "tm1" : "tm2";
      const std::string state = path.find("run-private") != std::string::npos ? "private_" : "";
      return state + variant + "_" + std::get<1>(run_info.param).name;
    });

}  // namespace
