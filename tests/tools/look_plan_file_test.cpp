/*
 * Tests the plan file's round trip through looks_write and looks_read, and the ways either can
 * refuse. The fixture gives each test its own folder, so the files written here never meet those
 * of another test. Good plans are compared as exact file text and as values read back. Bad text
 * and bad plans must return false with an error that holds the path and a given fragment, while
 * the caller's looks, or the absent file, stay as they were.
 */
#include "look_plan_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "temp_folder.h"
#include "text_file.h"

namespace {

// A folder of its own for the test's plan file, removed after it.
class LookPlanFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_folder_make("tv2-look-plan");
    // A fatal failure in SetUp makes gtest skip the test body, so no test builds a path from an
    // empty folder, which would land in the root directory.
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override { temp_folder_remove(folder); }
  std::string temp_path(const char* name) const { return folder + "/" + name; }

  std::string folder;
};

TEST_F(LookPlanFile, WrittenPlanReadsBackAsTheLinesSay) {
  const std::string path = temp_path(looks_file_name);
  LookPlan written;
  written.looks = {6, 8, 10, 13, 17, 22, 28, 35, 40};
  written.margin_percent = 3;
  std::string error;
  ASSERT_TRUE(looks_write(path, written, &error)) << error;
  EXPECT_EQ(file_read(path), "looks 6 8 10 13 17 22 28 35 40\nmargin 3\n");
  LookPlan read;
  ASSERT_TRUE(looks_read(path, &read, &error)) << error;
  EXPECT_EQ(read.looks, written.looks);
  EXPECT_EQ(read.margin_percent, 3);

  // In any order, with blank lines and a CR at the ends.
  ASSERT_TRUE(file_write(path, "\nmargin 0\r\nlooks 1000\r\n"));
  // read still holds the nine looks from above, so matching {1000} also shows that a read replaces
  // the looks instead of adding to them.
  ASSERT_TRUE(looks_read(path, &read, &error)) << error;
  EXPECT_EQ(read.looks, std::vector<int>{1000});
  EXPECT_EQ(read.margin_percent, 0);
}

struct BadCase {
  const char* name;
  const char* text;
  // Where a line is at fault, the fragment starts with its number, as in ":2:"; a missing line has
  // no number to give.
  const char* fault;  // the message must hold this
};

// gtest finds this by argument-dependent lookup, so it must stay in BadCase's namespace.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class LookPlanFileBad : public LookPlanFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LookPlanFileBad, NamesFileLineAndReason) {
  const std::string path = temp_path("looks_bad");
  ASSERT_TRUE(file_write(path, GetParam().text));
  LookPlan plan;
  // A value set beforehand, which the failed read must leave in place.
  plan.looks = {7};
  std::string error;
  EXPECT_FALSE(looks_read(path, &plan, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
  EXPECT_EQ(plan.looks, std::vector<int>{7}) << "a plan that does not read leaves the caller's";
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores. In ControlBytesEscaped the input holds a real escape byte, while
// the expected text spells it out as a backslash, x1B.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookPlanFileBad,
    ::testing::Values(BadCase{"Falling", "looks 6 8 7\nmargin 5\n", ":1: '7' does not come after 8"},
                      BadCase{"Repeated", "looks 6 6\nmargin 5\n", ":1: '6' does not come after 6"},
                      BadCase{"Zero", "looks 0 4\nmargin 5\n", ":1: '0' is not a run count from 1 to 1000"},
                      BadCase{"PastTheLimit", "looks 6 1001\nmargin 5\n", ":1: '1001' is not a run count"},
                      BadCase{"NotANumber", "looks 6 x\nmargin 5\n", ":1: 'x' is not a run count"},
                      BadCase{"NoCount", "looks\nmargin 5\n", ":1: 'looks' without a run count"},
                      BadCase{"MarginTooWide", "looks 6\nmargin 100\n", ":2: '100' is not a margin from 0 to 99"},
                      BadCase{"MarginNegative", "looks 6\nmargin -1\n", ":2: '-1' is not a margin"},
                      BadCase{"TwoMargins", "looks 6\nmargin 5 6\n", ":2: 'margin' takes one percentage"},
                      BadCase{"LooksTwice", "looks 6\nmargin 5\nlooks 8\n", ":3: 'looks' given twice"},
                      BadCase{"UnknownName", "looks 6\nmargin 5\nfirst 6\n", ":3: unknown name 'first'"},
                      BadCase{"NoMargin", "looks 6 8\n", "no 'margin' line"},
                      BadCase{"NoLooks", "margin 5\n", "no 'looks' line"},
                      BadCase{"ControlBytesEscaped", "looks 6 \x1b[2J\nmargin 5\n", ":1: '\\x1B[2J' is not"}),
    [](const ::testing::TestParamInfo<BadCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(LookPlanFile, APlanThatCannotBeReadBackIsNotWritten) {
  struct Case {
    LookPlan plan;
    const char* fault;
  };
  // Each plan breaks one rule: no looks, 8 before 6, a look of 0, a margin of 100.
  const Case cases[] = {
      {{{}, 5}, "at least one look"},
      {{{8, 6}, 5}, "looks must rise"},
      {{{0}, 5}, "look 0 is not a run count"},
      {{{6}, 100}, "margin 100 is not"},
  };
  for (const Case& c : cases) {
    const std::string path = temp_path("looks_unwritten");
    std::string error;
    EXPECT_FALSE(looks_write(path, c.plan, &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // No value means no file could be read. The cases share one path, so a file left by one would
    // fail the later ones too.
    EXPECT_FALSE(file_read(path).has_value()) << c.fault;
  }
}

TEST_F(LookPlanFile, MissingOrUnwritableFileIsNamed) {
  LookPlan plan = {{6}, 5};
  std::string error;
  EXPECT_FALSE(looks_read("/nonexistent/looks.txt", &plan, &error));
  EXPECT_NE(error.find("/nonexistent/looks.txt"), std::string::npos) << error;
  // Without this, the path left by the failed read could satisfy the check on the write.
  error.clear();
  EXPECT_FALSE(looks_write("/nonexistent/looks.txt", plan, &error));
  EXPECT_NE(error.find("/nonexistent/looks.txt"), std::string::npos) << error;
}

}  // namespace
