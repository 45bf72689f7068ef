// The ceiling file of a round: written and read back whole, and a file that breaks the format
// named by its line and fault.
#include "ceiling_file.h"

#include <gtest/gtest.h>

#include <string>

#include "results_format.h"
#include "series_files.h"
#include "temp_folder.h"
#include "text_file.h"

namespace {

// Puts rounds through ceiling_write and ceiling_read in a temporary folder and compares the values
// and the exact text, then hands the reader texts that break the format. Each test gets a folder
// of its own from SetUp, and path() names the one file in it that the writer, the reader and the
// hand-written texts share. The parameterised tests reuse that fixture and expect a complete
// message made of the path, the line number and the reason. The last test needs no files: it
// checks how a round number becomes a file name and back.
class CeilingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-ceiling-file");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  std::string path() const { return folder + "/ceiling.1.txt"; }

  std::string folder;
};

TEST_F(CeilingFile, WrittenRoundReadsBack) {
  // In these rows the third number is the first divided by the second, rounded down: 10000000 / 8
  // = 1250000 and 10000000 / 15 = 666666. The second row also shows that a rate of 0 is accepted.
  CeilingRound written{15, {{10000000, 8, 1250000, 187654321}, {10000000, 15, 666666, 0}, {200000, 1, 200000, 1}}};
  std::string error;
  ASSERT_TRUE(ceiling_write(path(), written, &error)) << error;
  // The literal text pins the format itself. A mistake made alike in writer and reader would still
  // pass the round trip below.
  EXPECT_EQ(file_read(path()).value_or(""),
            "tv2 ceiling 1\ncores 15\n10000000 8 1250000 187654321\n10000000 15 666666 0\n200000 1 200000 1\n");
  CeilingRound read;
  ASSERT_TRUE(ceiling_read(path(), &read, &error)) << error;
  EXPECT_EQ(read.cores, 15);
  ASSERT_EQ(read.lines.size(), 3u);
  for (size_t i = 0; i < read.lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.lines[i].n, written.lines[i].n);
    EXPECT_EQ(read.lines[i].threads, written.lines[i].threads);
    EXPECT_EQ(read.lines[i].each, written.lines[i].each);
    EXPECT_EQ(read.lines[i].rate, written.lines[i].rate);
  }
  // At the edges: as many processes as cores, and the largest rate the report holds.
  ASSERT_TRUE(ceiling_write(path(), CeilingRound{4, {{1000, 4, 250, results_rate_max}}}, &error)) << error;
  ASSERT_TRUE(ceiling_read(path(), &read, &error)) << error;
  // The same object held three lines from the read before, so a size of 1 shows that a read
  // replaces the lines instead of adding to them.
  ASSERT_EQ(read.lines.size(), 1u);
  EXPECT_EQ(read.lines[0].threads, 4);
  // Written as a number, 2 to the power 53, so that a change of results_rate_max is noticed here.
  // Up to this value a double holds every whole number exactly.
  EXPECT_EQ(read.lines[0].rate, int64_t{9007199254740992});
  // A round that measured nothing (every pass of 0 iterations) is still a round.
  ASSERT_TRUE(ceiling_write(path(), CeilingRound{2, {}}, &error)) << error;
  ASSERT_TRUE(ceiling_read(path(), &read, &error)) << error;
  EXPECT_EQ(read.cores, 2);
  EXPECT_TRUE(read.lines.empty());
}

// The name becomes part of the test's name, so it must be unique in the list and hold letters and
// digits without spaces.
struct BadCase {
  const char* name;
  const char* text;
  const char* fault;  // what the message says after the path
};

class CeilingFileBad : public CeilingFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CeilingFileBad, NamesFileLineAndReason) {
  ASSERT_TRUE(file_write(path(), GetParam().text));
  CeilingRound round;
  // No case gives 99 cores, so the value can survive only if the reader leaves the round alone.
  // Several cases fail after a good "cores 4" line, and storing that count at once would show up
  // as 4.
  round.cores = 99;
  std::string error;
  EXPECT_FALSE(ceiling_read(path(), &round, &error));
  EXPECT_EQ(error, path() + GetParam().fault);
  EXPECT_EQ(round.cores, 99) << "a file that fails leaves the round as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CeilingFileBad,
    ::testing::Values(
        BadCase{"Empty", "", ":1: not a ceiling file (its first line is not 'tv2 ceiling 1')"},
        BadCase{"OtherHeading", "tv2 trace 1\ncores 2\n",
                ":1: not a ceiling file (its first line is not 'tv2 ceiling 1')"},
        BadCase{"NoCores", "tv2 ceiling 1\n", ":2: no 'cores' line"},
        BadCase{"CoresNotACount", "tv2 ceiling 1\ncores 0\n", ":2: '0' is not a core count"},
        BadCase{"CoresMissingItsCount", "tv2 ceiling 1\ncores\n1000 1 1000 5\n", ":2: expected 'cores <count>'"},
        BadCase{"ThreeNumbers", "tv2 ceiling 1\ncores 4\n1000 2 500\n",
                ":3: expected four numbers between single spaces: n, threads, each, rate"},
        BadCase{"TwoSpaces", "tv2 ceiling 1\ncores 4\n1000  2 500 7\n",
                ":3: expected four numbers between single spaces: n, threads, each, rate"},
        BadCase{"NoIterations", "tv2 ceiling 1\ncores 4\n0 2 500 7\n", ":3: '0' is not an iteration count"},
        BadCase{"LeadingZero", "tv2 ceiling 1\ncores 4\n1000 02 500 7\n", ":3: '02' is not a thread count"},
        BadCase{"PastTheCores", "tv2 ceiling 1\ncores 4\n1000 8 125 7\n",
                ":3: 8 processes are more than the 4 cores the file gives"},
        BadCase{"OnePastTheCores", "tv2 ceiling 1\ncores 4\n1000 5 200 7\n",
                ":3: 5 processes are more than the 4 cores the file gives"},
        BadCase{"NoneEach", "tv2 ceiling 1\ncores 4\n1000 2 0 7\n", ":3: '0' is not an iteration count per process"},
        BadCase{"NegativeRate", "tv2 ceiling 1\ncores 4\n1000 2 500 -7\n", ":3: '-7' is not a rate"},
        BadCase{"RateBeyondTheReport", "tv2 ceiling 1\ncores 4\n1000 2 500 9007199254740993\n",
                ":3: '9007199254740993' is beyond the largest rate the report holds (9007199254740992)"},
        BadCase{"SameCellTwice", "tv2 ceiling 1\ncores 4\n1000 2 500 7\n1000 4 250 9\n1000 2 500 8\n",
                ":5: a second line for 1000 iterations and 2 processes"},
        BadCase{"ControlBytesEscaped", "tv2 ceiling 1\ncores 4\n1000 2 500 \x1b[2J\n", ":3: '\\x1B[2J' is not a rate"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

// Here the path alone is looked for, and the rest of the message is left open. The write relies on
// /nonexistent not being there and on the writer not creating it.
TEST_F(CeilingFile, MissingFileAndUnwritablePathAreNamed) {
  CeilingRound round;
  std::string error;
  EXPECT_FALSE(ceiling_read(folder + "/none.txt", &round, &error));
  EXPECT_NE(error.find(folder + "/none.txt"), std::string::npos) << error;
  EXPECT_FALSE(ceiling_write("/nonexistent/ceiling.1.txt", CeilingRound{1, {}}, &error));
  EXPECT_NE(error.find("/nonexistent/ceiling.1.txt"), std::string::npos) << error;
}

TEST(CeilingFileName, OneNamePerRound) {
  EXPECT_EQ(series_ceiling_path("runs/private", 3), "runs/private/ceiling.3.txt");
  // A result of 0 means that the name is not that of a ceiling file, so round numbers start at 1.
  EXPECT_EQ(series_ceiling_round("ceiling.3.txt"), 3);
  EXPECT_EQ(series_ceiling_round("ceiling.12.txt"), 12);
  // Near misses: "03" would give round 3 a second name, and the others have a zero, missing,
  // negative or non-numeric round, a different prefix, text after the ending, or an ending in
  // capitals.
  for (const char* other : {"ceiling.0.txt", "ceiling.03.txt", "ceiling..txt", "ceiling.3.txt.bak", "ceiling.x.txt",
                            "rv2tm2.3.txt", "ceiling.-3.txt", "ceiling.3.TXT"})
    EXPECT_EQ(series_ceiling_round(other), 0) << other;
}

}  // namespace
