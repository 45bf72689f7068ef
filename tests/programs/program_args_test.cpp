// parse_int32 takes decimal 32-bit integers and nothing else.
#include <gtest/gtest.h>

#include "program_args.h"

namespace {

// For a refused text the value is not looked at; the cases put 0 there.
struct ParseCase {
  const char* text;
  bool accepted;
  int32_t value;
};

// The quotes keep the empty text and those with a space at either end readable in the test output.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseInt32Test : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32Test, AcceptsOnlyDecimal32BitIntegers) {
  const ParseCase& c = GetParam();
  // A mark that no case expects as its result: if it is still there after a refusal, parse_int32
  // left the caller's value alone.
  int32_t value = 12345;
  EXPECT_EQ(parse_int32(c.text, &value), c.accepted) << "'" << c.text << "'";
  EXPECT_EQ(value, c.accepted ? c.value : 12345) << "'" << c.text << "'";
}

// The range is judged by value and not by length: 2147483647 behind a run of zeros is accepted,
// while 2147483648, one more, is refused. A minus sign is allowed, a plus sign is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt32Test,
    ::testing::Values(ParseCase{"0", true, 0}, ParseCase{"1", true, 1}, ParseCase{"-1", true, -1},
                      ParseCase{"-0", true, 0}, ParseCase{"007", true, 7}, ParseCase{"1000000", true, 1000000},
                      ParseCase{"2147483647", true, INT32_MAX}, ParseCase{"-2147483648", true, INT32_MIN},
                      ParseCase{"00000000002147483647", true, INT32_MAX}, ParseCase{"2147483648", false, 0},
                      ParseCase{"-2147483649", false, 0}, ParseCase{"99999999999999999999", false, 0},
                      ParseCase{"", false, 0}, ParseCase{"-", false, 0}, ParseCase{"+5", false, 0},
                      ParseCase{" 5", false, 0}, ParseCase{"5 ", false, 0}, ParseCase{"5x", false, 0},
                      ParseCase{"0x10", false, 0}, ParseCase{"1e3", false, 0}, ParseCase{"1.0", false, 0},
                      ParseCase{"--1", false, 0}, ParseCase{"abc", false, 0}));

}  // namespace
