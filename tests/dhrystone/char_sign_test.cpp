// Built with -funsigned-char, as plain char is on AArch64 and POWER.
#include <gtest/gtest.h>

namespace {

TEST(Characters, CompareAsSignedEightBitValuesWhereverTheLoopBodyIsBuilt) {
  // 0xC3 is -61 as a signed 8-bit value, so it lies below 'A'; as an unsigned one, above.
  const char high = static_cast<char>(0xC3);
  EXPECT_LT(high, 'A');
  EXPECT_EQ(static_cast<int>(high), -61);
}

}  // namespace
