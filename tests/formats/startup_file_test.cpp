/*
 * Writes start-up figures to a text file and reads them back, then gives the reader broken texts
 * and both functions a path that cannot be used. The fixture supplies a fresh folder for the
 * files. A failure shows as a false return with an error string that must hold the path and, for
 * broken texts, the reason.
 */
#include "startup_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "text_file.h"

namespace {

// A folder of its own for the test's start-up file, removed after it.
class StartupFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-startup-file");
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  std::string temp_path(const char* name) const { return folder + "/" + name; }

  std::string folder;
};

TEST_F(StartupFile, WrittenFiguresReadBack) {
  std::string path = temp_path("startup_roundtrip");
  // The four figures all differ, so two fields swapped on the way out or in would show.
  StartupFigures written{51, 0.612, 1.364, 2.3};
  std::string error;
  ASSERT_TRUE(startup_write(path, written, &error)) << error;
  StartupFigures read;
  ASSERT_TRUE(startup_read(path, &read, &error)) << error;
  EXPECT_EQ(read.rounds, 51);
  // EXPECT_DOUBLE_EQ allows a difference of only a few units in the last place, so the text must
  // carry enough digits to give the value back.
  EXPECT_DOUBLE_EQ(read.seq_ms, 0.612);
  EXPECT_DOUBLE_EQ(read.tm1_ms, 1.364);
  EXPECT_DOUBLE_EQ(read.tm2_ms, 2.3);
}

struct BadCase {
  const char* name;
  const char* text;
  const char* fault;  // the message must hold this
};

class StartupFileBad : public StartupFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(StartupFileBad, NamesFileLineAndReason) {
  std::string path = temp_path("startup_bad");
  ASSERT_TRUE(file_write(path, GetParam().text));
  StartupFigures figures;
  std::string error;
  EXPECT_FALSE(startup_read(path, &figures, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// Lines count from 1. "seq 1 2" is refused for its form, before either number matters, while "seq
// -1" has the right form and a bad value. A missing tm2 is known only at the end of the text, so
// that fault has no line number. The escape byte must come out as the characters \x1B.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFileBad,
    ::testing::Values(BadCase{"TimeNotANumber", "rounds 51\nseq 0.6\ntm1 x\ntm2 1\n", ":3: 'x' is not a time"},
                      BadCase{"NoRounds", "rounds 0\nseq 0.6\ntm1 1\ntm2 1\n", ":1: '0' is not a positive"},
                      BadCase{"NegativeTime", "rounds 5\nseq -1\ntm1 1\ntm2 1\n", ":2: '-1' is not a time"},
                      BadCase{"UnknownName", "rounds 5\nseq 1\ntm3 1\ntm2 1\n", ":3: unknown name 'tm3'"},
                      BadCase{"TwoNumbers", "rounds 5\nseq 1 2\ntm1 1\ntm2 1\n", ":2: expected a name"},
                      BadCase{"GivenTwice", "rounds 5\nseq 1\nseq 1\ntm1 1\ntm2 1\n", ":3: 'seq' given twice"},
                      BadCase{"LineMissing", "rounds 5\nseq 1\ntm1 1\n", "no 'tm2' line"},
                      BadCase{"ControlBytesEscaped", "rounds 5\nseq \x1b[2J\ntm1 1\ntm2 1\n",
                              ":2: '\\x1B[2J' is not a time"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(StartupFile, MissingFileIsNamed) {
  StartupFigures figures;
  std::string error;
  EXPECT_FALSE(startup_read("/nonexistent/startup.txt", &figures, &error));
  EXPECT_NE(error.find("/nonexistent/startup.txt"), std::string::npos);
}

TEST_F(StartupFile, UnwritablePathIsNamed) {
  std::string error;
  // The figures themselves are valid, so only the missing folder can make the write fail.
  EXPECT_FALSE(startup_write("/nonexistent/startup.txt", StartupFigures{1, 1, 1, 1}, &error));
  EXPECT_NE(error.find("/nonexistent/startup.txt"), std::string::npos);
}

}  // namespace
