// The transfers file: a matrix and an unmeasured machine written and read back whole, and a
// file that breaks the format named by its line and fault.
#include "transfers_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "text_file.h"

namespace {

// Checks that a matrix of transfer times between CPUs survives a write and a read, and that a
// malformed file is refused with its path, line and reason. The fixture gives each test its own
// folder and one file path in it. Good files go through the writer and back, with the text on disk
// compared as well, while bad ones are written as raw text and handed to the reader. A refused
// file must leave the caller's matrix untouched, and a good one must replace what it held.
class TransfersFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-transfers-file");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  std::string path() const { return folder + "/transfers.before.txt"; }

  std::string folder;
};

TEST_F(TransfersFile, WrittenMatrixReadsBack) {
  TransferMatrix written;
  written.round_trips = 20000;
  written.cpus = {0, 3, 12};
  // Row i holds the times from cpus[i] to each CPU in the same order, so the rows are labelled 0,
  // 3 and 12 in the file. The diagonal has no time: it is 0 in memory and '-' in the text.
  written.ns = {{0, 45.25, 213.9}, {46.04, 0, 0.1}, {215.0, 44.7, 0}};
  std::string error;
  ASSERT_TRUE(transfers_write(path(), written, &error)) << error;
  EXPECT_EQ(file_read(path()).value_or(""),
            "tv2 transfers 1\nround-trips 20000\ncpus 0 3 12\n0 - 45.2 213.9\n3 46.0 - 0.1\n12 215.0 44.7 -\n");
  TransferMatrix read;
  ASSERT_TRUE(transfers_read(path(), &read, &error)) << error;
  EXPECT_EQ(read.unmeasured, "");
  EXPECT_EQ(read.round_trips, 20000);
  EXPECT_EQ(read.cpus, written.cpus);
  ASSERT_EQ(read.ns.size(), 3u);
  // The file keeps one decimal, so 45.25 comes back as 45.2 and 46.04 as 46.0. A value with more
  // decimals does not survive the round trip, which is why the figures are compared with the
  // written text and not with the original matrix.
  EXPECT_DOUBLE_EQ(read.ns[0][1], 45.2);
  EXPECT_DOUBLE_EQ(read.ns[0][2], 213.9);
  EXPECT_DOUBLE_EQ(read.ns[1][2], 0.1);
  EXPECT_DOUBLE_EQ(read.ns[2][0], 215.0);
  EXPECT_DOUBLE_EQ(read.ns[1][1], 0.0);
}

TEST_F(TransfersFile, UnmeasuredReadsBackWithItsReason) {
  TransferMatrix written;
  written.unmeasured = "only one core is usable (CPU 3)";
  std::string error;
  ASSERT_TRUE(transfers_write(path(), written, &error)) << error;
  // The reason takes the place of the matrix: neither a count of round trips nor CPUs are written.
  EXPECT_EQ(file_read(path()).value_or(""), "tv2 transfers 1\nunmeasured only one core is usable (CPU 3)\n");
  TransferMatrix read;
  // A value from earlier use, which a successful read must reset to 0, since the file has no
  // round-trips line to overwrite it.
  read.round_trips = 7;
  ASSERT_TRUE(transfers_read(path(), &read, &error)) << error;
  EXPECT_EQ(read.unmeasured, written.unmeasured);
  EXPECT_EQ(read.round_trips, 0);
  EXPECT_TRUE(read.cpus.empty());
}

// One malformed text with the exact message it must give. The fault begins with the colon and line
// number, as the test puts the path in front of it.
struct BadCase {
  const char* name;
  const char* text;
  const char* fault;  // what the message says after the path
};

// Adds a parameter to the same fixture, so the plain TEST_F tests above and below run once while
// the TEST_P runs once for each bad case.
class TransfersFileBad : public TransfersFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TransfersFileBad, NamesFileLineAndReason) {
  ASSERT_TRUE(file_write(path(), GetParam().text));
  TransferMatrix matrix;
  // A marker that no case contains: if the reader stored fields while still parsing, a file that
  // fails late, such as one with a bad row, would have changed it to 100.
  matrix.round_trips = 99;
  std::string error;
  EXPECT_FALSE(transfers_read(path(), &matrix, &error));
  EXPECT_EQ(error, path() + GetParam().fault);
  EXPECT_EQ(matrix.round_trips, 99) << "a file that fails leaves the matrix as it was";
  EXPECT_TRUE(matrix.cpus.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransfersFileBad,
    ::testing::Values(
        BadCase{"Empty", "", ":1: not a transfers file (its first line is not 'tv2 transfers 1')"},
        BadCase{"OtherHeading", "tv2 ceiling 1\ncores 2\n",
                ":1: not a transfers file (its first line is not 'tv2 transfers 1')"},
        BadCase{"CutShort", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 4",
                ":1: its last line has no line end: cut short"},
        BadCase{"HeadingOnly", "tv2 transfers 1\n", ":2: no 'round-trips' or 'unmeasured' line"},
        BadCase{"UnmeasuredNoReason", "tv2 transfers 1\nunmeasured \n", ":2: 'unmeasured' gives no reason"},
        BadCase{"UnmeasuredThenMore", "tv2 transfers 1\nunmeasured one core\ncpus 0 1\n",
                ":3: a line after 'unmeasured', which ends the file"},
        BadCase{"NoRoundTrips", "tv2 transfers 1\ncpus 0 1\n", ":2: expected 'round-trips <count>'"},
        BadCase{"ZeroRoundTrips", "tv2 transfers 1\nround-trips 0\ncpus 0 1\n",
                ":2: '0' is not a count of round trips"},
        BadCase{"NoCpus", "tv2 transfers 1\nround-trips 100\n", ":3: no 'cpus' line"},
        BadCase{"OneCpu", "tv2 transfers 1\nround-trips 100\ncpus 4\n", ":3: fewer than two CPUs: no pair to measure"},
        BadCase{"CpuNotANumber", "tv2 transfers 1\nround-trips 100\ncpus 0 -1\n", ":3: '-1' is not a CPU number"},
        BadCase{"CpusNotAscending", "tv2 transfers 1\nround-trips 100\ncpus 0 2 2\n",
                ":3: CPU 2 comes after CPU 2: not ascending"},
        BadCase{"RowMissing", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 45.0\n",
                ":5: no row for CPU 1: the file ends"},
        BadCase{"RowTooShort", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 -\n",
                ":4: expected the row's CPU and 2 figures between single spaces"},
        BadCase{"RowTwoSpaces", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0  - 45.0\n",
                ":4: expected the row's CPU and 2 figures between single spaces"},
        BadCase{"RowsOutOfOrder", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n1 45.0 -\n0 - 45.0\n",
                ":4: the row of CPU 0 is expected here, not '1'"},
        BadCase{"DiagonalFigure", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 3.0 45.0\n",
                ":4: from CPU 0 to itself is '-', not '3.0'"},
        BadCase{"NoDecimal", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 45\n",
                ":4: '45' from CPU 0 to CPU 1 is not a time in nanoseconds above 0 and up to 1 s, with one decimal"},
        BadCase{"TwoDecimals", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 45.25\n",
                ":4: '45.25' from CPU 0 to CPU 1 is not a time in nanoseconds above 0 and up to 1 s, with one decimal"},
        BadCase{"ZeroTime", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 0.0\n",
                ":4: '0.0' from CPU 0 to CPU 1 is not a time in nanoseconds above 0 and up to 1 s, with one decimal"},
        BadCase{"PastOneSecond", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 1000000000.1\n",
                ":4: '1000000000.1' from CPU 0 to CPU 1 is not a time in nanoseconds above 0 and up to 1 s, with one "
                "decimal"},
        BadCase{"LineAfterRows", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - 45.0\n1 44.0 -\n\n",
                ":6: a line after the last row"},
        BadCase{"ControlBytesEscaped", "tv2 transfers 1\nround-trips 100\ncpus 0 1\n0 - \x1b[2J\n",
                ":4: '\\x1B[2J' from CPU 0 to CPU 1 is not a time in nanoseconds above 0 and up to 1 s, with one "
                "decimal"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(TransfersFile, MissingFileAndUnwritablePathAreNamed) {
  TransferMatrix matrix;
  std::string error;
  EXPECT_FALSE(transfers_read(folder + "/none.txt", &matrix, &error));
  // Only the path is looked for in these two messages; the rest of their wording is left open,
  // unlike the exact faults of the cases above.
  EXPECT_NE(error.find(folder + "/none.txt"), std::string::npos) << error;
  EXPECT_FALSE(transfers_write("/nonexistent/transfers.txt", matrix, &error));
  EXPECT_NE(error.find("/nonexistent/transfers.txt"), std::string::npos) << error;
}

}  // namespace
