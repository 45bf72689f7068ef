/*
 * Checks the decimal text that itoa returns for ints of either sign, and the zero bytes that fill
 * the rest of its buffer.
 */
#include "itoa.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

struct ItoaCase {
  int value;
  const char* text;
};

void PrintTo(const ItoaCase& c, std::ostream* os) { *os << c.value; }

class ItoaTest : public testing::TestWithParam<ItoaCase> {};

TEST_P(ItoaTest, GivesDecimalTextInAZeroFilledTwelveByteBuffer) {
  char* text = itoa(GetParam().value);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, GetParam().text);
  // Everything after the text, up to the buffer's 12 bytes, is zero.
  for (size_t i = std::string(text).size(); i < 12; ++i) EXPECT_EQ(text[i], '\0') << "byte " << i;
  // The buffer belongs to the caller and is released with free.
  free(text);
}

// INT_MIN is the longest text: 11 characters, which with the terminator fill the 12 bytes exactly.
INSTANTIATE_TEST_SUITE_P(Values, ItoaTest,
                         testing::Values(ItoaCase{0, "0"}, ItoaCase{-45, "-45"}, ItoaCase{7, "7"}, ItoaCase{10, "10"},
                                         ItoaCase{-1, "-1"}, ItoaCase{1000000, "1000000"},
                                         ItoaCase{INT_MAX, "2147483647"}, ItoaCase{INT_MIN, "-2147483648"}));

}  // namespace
