#include "count_list.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ReadCase {
  const char* name;
  const char* text;
  CountStatus status;
  int32_t value;      // when COUNT_OK
  const char* token;  // when COUNT_BAD
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class CountReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(CountReadTest, ReadsOneBaseTenInt32) {
  std::istringstream in(GetParam().text);
  int32_t value = -999;
  std::string token = "untouched";
  ASSERT_EQ(count_read(in, &value, &token), GetParam().status);
  if (GetParam().status == COUNT_OK) {
    EXPECT_EQ(value, GetParam().value);
  }
  if (GetParam().status == COUNT_BAD) {
    EXPECT_EQ(token, GetParam().token);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CountReadTest,
    testing::Values(ReadCase{"Plain", "42", COUNT_OK, 42, ""},
                    ReadCase{"PlusSign", "+5", COUNT_OK, 5, ""},
                    ReadCase{"MinusSign", "-5", COUNT_OK, -5, ""},
                    ReadCase{"LeadingZerosAreNotOctal", "010", COUNT_OK, 10, ""},
                    ReadCase{"LeadingZerosWithEightAndNine", "-0089", COUNT_OK, -89, ""},
                    ReadCase{"AfterTabsAndLineEnds", "\t\n  \t7\n", COUNT_OK, 7, ""},
                    ReadCase{"LargestInt32", "2147483647", COUNT_OK, 2147483647, ""},
                    ReadCase{"SmallestInt32", "-2147483648", COUNT_OK, INT32_MIN, ""},
                    ReadCase{"BeyondInt32", "2147483648", COUNT_BAD, 0, "2147483648"},
                    ReadCase{"BelowInt32", "-2147483649", COUNT_BAD, 0, "-2147483649"},
                    ReadCase{"NotANumber", "abc 5", COUNT_BAD, 0, "abc"},
                    ReadCase{"TrailingLetters", "12ab", COUNT_BAD, 0, "12ab"},
                    ReadCase{"PlusThenMinus", "+-5", COUNT_BAD, 0, "+-5"},
                    ReadCase{"SignAlone", "-", COUNT_BAD, 0, "-"},
                    ReadCase{"HexIsNotANumber", "0x10", COUNT_BAD, 0, "0x10"},
                    ReadCase{"EmptyText", "", COUNT_END, 0, ""},
                    ReadCase{"OnlyWhiteSpace", " \t\n\n ", COUNT_END, 0, ""}),
    [](const testing::TestParamInfo<ReadCase>& param_info) { return std::string(param_info.param.name); });

struct ListCase {
  const char* name;
  const char* text;
  std::vector<int32_t> counts;
  bool ended_early;
  const char* bad_token;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CountListReadTest : public testing::TestWithParam<ListCase> {};

TEST_P(CountListReadTest, ReadsUpToTheEndOrTheFirstBadToken) {
  std::istringstream in(GetParam().text);
  CountList list = count_list_read(in);
  EXPECT_EQ(list.counts, GetParam().counts);
  EXPECT_EQ(list.ended_early, GetParam().ended_early);
  if (GetParam().ended_early) {
    EXPECT_EQ(list.bad_token, GetParam().bad_token);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CountListReadTest,
    testing::Values(
        ListCase{"AnyWhiteSpaceNoFinalLineEnd", "1\t2\n\n 3  4", {1, 2, 3, 4}, false, ""},
        ListCase{"SignsAndZeros", "+1 -2 007 -0", {1, -2, 7, 0}, false, ""},
        ListCase{"Empty", "", {}, false, ""},
        ListCase{"StopsAtANonNumber", "10 20 x 30", {10, 20}, true, "x"},
        ListCase{"StopsAtAValueBeyondInt32", "4 99999999999 5", {4}, true, "99999999999"},
        ListCase{"StopsAtPlusMinus", "1 +-5 2", {1}, true, "+-5"},
        ListCase{"BadFirstToken", "one 2", {}, true, "one"}),
    [](const testing::TestParamInfo<ListCase>& param_info) { return std::string(param_info.param.name); });

struct RunsCase {
  const char* name;
  std::vector<int32_t> counts, runs;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class CountListRunsTest : public testing::TestWithParam<RunsCase> {};

TEST_P(CountListRunsTest, SkipsOnlyRepeatsInARow) {
  EXPECT_EQ(count_list_runs(GetParam().counts), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CountListRunsTest,
    testing::Values(RunsCase{"RepeatInARow", {10, 10, 20}, {10, 20}},
                    RunsCase{"RepeatLater", {10, 20, 10}, {10, 20, 10}},
                    RunsCase{"LongRunOfRepeats", {3, 3, 3, 3}, {3}},
                    RunsCase{"FirstAndLastEqual", {4, 1, 2, 4}, {4, 1, 2, 4}},
                    RunsCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<RunsCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
