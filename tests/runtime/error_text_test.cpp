/*
 * Checks that the codes from VORNA_OK to VORNA_E_LAST each have a distinct, non-empty message, and
 * that sampled codes outside them get one containing "unknown".
 */
#include "vorna.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <set>
#include <string>

namespace {

// Held as a std::string so that EXPECT_NE below compares characters, not addresses.
const std::string unknown_text = vorna_error_msg(-1);

TEST(ErrorText, EveryCodeHasItsOwnText) {
  std::set<std::string> texts;
  for (int code = VORNA_OK; code <= VORNA_E_LAST; ++code) {
    const char* text = vorna_error_msg(code);
    ASSERT_NE(text, nullptr) << code;
    EXPECT_GT(std::strlen(text), 0u) << code;
    EXPECT_NE(text, unknown_text) << code;
    EXPECT_TRUE(texts.insert(text).second) << "code " << code << " repeats \"" << text << "\"";
  }
}

TEST(ErrorText, UnknownCodesGetATextSayingSo) {
  // VORNA_E_LAST + 1 is the first code past the loop above.
  for (int code : {-1, INT_MIN, VORNA_E_LAST + 1, 1000, INT_MAX}) {
    const char* text = vorna_error_msg(code);
    ASSERT_NE(text, nullptr) << code;
    EXPECT_NE(std::strstr(text, "unknown"), nullptr) << code << ": " << text;
  }
}

TEST(ErrorText, TheNoThreadTextSaysWhatFailed) {
  // strstr matches case, so rewording must keep these phrases in lower case.
  EXPECT_NE(std::strstr(vorna_error_msg(VORNA_E_NO_KERNEL_THREAD), "kernel thread"), nullptr);
  EXPECT_NE(std::strstr(vorna_error_msg(VORNA_E_TOO_MANY), "too many"), nullptr);
}

}  // namespace
