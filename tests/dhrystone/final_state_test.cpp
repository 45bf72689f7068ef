// The shared variables after the set-up and N iterations of the main loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dhry_check.h"
#include "dhry_globals.h"
#include "dhry_main_loop.h"
#include "dhry_setup.h"

namespace {

// Runs the set-up and a given number of iterations, then compares the shared variables with a
// table of expected values. The same state also goes through dhry_check_final_state, which must
// agree and write nothing, so the table and the checker guard each other. Further tests cover a
// second set-up after a run and the 32-bit wrap of the iteration counter. All of them work on the
// same global variables, so each begins with dhry_setup.
struct FinalStateCase {
  int64_t iterations;
  int32_t IntGlob;
  int32_t BoolGlob;
  char Char1Glob;
  char Char2Glob;
  int32_t Array1Glob8;
  int32_t Array2Glob87;
  int32_t GlbIntComp;
  int32_t GlbEnumComp;
  int32_t NextIntComp;
  int32_t NextEnumComp;
  int32_t NextDiscr;
  // False means that the link must be null, as it is before the first iteration.
  bool NextLinkedToItself;
  const char* NextText;
};

void PrintTo(const FinalStateCase& c, std::ostream* os) { *os << "N = " << c.iterations; }

const char* const some_string = "DHRYSTONE PROGRAM, SOME STRING";

std::string text_of(Record& record) {
  // Room for the whole text in 8-byte words; the conversion to a string on return stops at the
  // first zero byte.
  char text[dhry_text_words * 8];
  record_text_load(record, text);
  return text;
}

class FinalState : public ::testing::TestWithParam<FinalStateCase> {};

TEST_P(FinalState, EveryCheckedVariableHasItsValue) {
  const FinalStateCase& want = GetParam();
  dhry_setup();
  dhry_main_loop(want.iterations);

  EXPECT_EQ(IntGlob, want.IntGlob);
  EXPECT_EQ(BoolGlob, want.BoolGlob);
  EXPECT_EQ(Char1Glob, want.Char1Glob);
  EXPECT_EQ(Char2Glob, want.Char2Glob);
  EXPECT_EQ(Array1Glob[8], want.Array1Glob8);
  EXPECT_EQ(Array2Glob[8][7], want.Array2Glob87);

  EXPECT_EQ(Ident1, 0);
  EXPECT_EQ(Ident2, 1);
  EXPECT_EQ(Ident3, 2);
  EXPECT_EQ(Ident4, 3);
  EXPECT_EQ(Ident5, 4);

  // These stop the test at once, because the lines below dereference both pointers and tell the
  // two records apart.
  ASSERT_NE(PtrGlb, nullptr);
  ASSERT_NE(PtrGlbNext, nullptr);
  ASSERT_NE(PtrGlb, PtrGlbNext);
  EXPECT_EQ(PtrGlb->PtrComp, PtrGlbNext);
  EXPECT_EQ(PtrGlb->Discr, Ident1);
  EXPECT_EQ(PtrGlb->EnumComp, want.GlbEnumComp);
  EXPECT_EQ(PtrGlb->IntComp, want.GlbIntComp);
  EXPECT_EQ(text_of(*PtrGlb), some_string);

  EXPECT_EQ(PtrGlbNext->PtrComp, want.NextLinkedToItself ? PtrGlbNext : nullptr);
  EXPECT_EQ(PtrGlbNext->Discr, want.NextDiscr);
  EXPECT_EQ(PtrGlbNext->EnumComp, want.NextEnumComp);
  EXPECT_EQ(PtrGlbNext->IntComp, want.NextIntComp);
  EXPECT_EQ(text_of(*PtrGlbNext), want.NextText);

  char* report = nullptr;
  size_t report_size = 0;
  FILE* out = open_memstream(&report, &report_size);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(dhry_check_final_state(want.iterations, false, out));
  // Closing the stream makes report valid; it must come before the comparison.
  std::fclose(out);
  EXPECT_STREQ(report, "");
  std::free(report);
}

// Before the first iteration the loop has set nothing, and only PtrGlb's record is
// filled; from the first iteration on the state is the same whatever N is, but for the
// counter Array2Glob[8][7].
INSTANTIATE_TEST_SUITE_P(Iterations, FinalState,
                         ::testing::Values(FinalStateCase{0, 0, 0, '\0', '\0', 0, 10, 40, 2, 0, 0, 0, false, ""},
                                           FinalStateCase{1, 5, 1, 'A', 'B', 7, 11, 17, 2, 18, 1, 0, true, some_string},
                                           FinalStateCase{1000, 5, 1, 'A', 'B', 7, 1010, 17, 2, 18, 1, 0, true,
                                                          some_string}),
                         [](const ::testing::TestParamInfo<FinalStateCase>& param_info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the case for 1000 becomes N1000.
                           std::string name = "N";
                           name += std::to_string(param_info.param.iterations);
                           return name;
                         });

TEST(SetUp, RestoresTheStartingStateAfterARun) {
  dhry_setup();
  dhry_main_loop(50);
  // A cell changed by hand must be 0 again after the second set-up, which shows that the array is
  // cleared and not just the elements the loop uses.
  Array1Glob[40] = 99;
  dhry_setup();
  EXPECT_EQ(Array1Glob[40], 0);
  EXPECT_TRUE(dhry_check_final_state(0, false, stderr));
}

TEST(MainLoop, CounterWrapsAt32Bits) {
  dhry_setup();
  dhry_main_loop(1);
  // One more iteration steps the counter over the largest 32-bit value.
  Array2Glob[8][7] = INT32_MAX;
  dhry_main_loop(1);
  EXPECT_EQ(Array2Glob[8][7], INT32_MIN);
  // 10 + (2^31 - 10) is 2^31, which wraps to INT32_MIN; 10 + (2^32 - 1) wraps to 9.
  Array2Glob[8][7] = INT32_MIN;
  // Billions of iterations need not be run: apart from the counter, the state after one iteration
  // is that of any higher count, so setting the counter by hand is enough.
  EXPECT_TRUE(dhry_check_final_state(int64_t{INT32_MAX} - 9, false, stderr));
  Array2Glob[8][7] = 9;
  EXPECT_TRUE(dhry_check_final_state(int64_t{UINT32_MAX}, false, stderr));
}

}  // namespace
