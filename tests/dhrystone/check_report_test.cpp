// The final-state check names every variable that differs, with both values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "dhry_check.h"
#include "dhry_globals.h"
#include "dhry_main_loop.h"
#include "dhry_setup.h"

namespace {

// Runs the check and returns what it wrote; *ok gets its result.
std::string check_report(int64_t iterations, bool* ok, bool concurrent = false) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  if (out == nullptr) {
    ADD_FAILURE() << "open_memstream failed";
    return "";
  }
  *ok = dhry_check_final_state(iterations, concurrent, out);
  // The stream must be closed before text and size are read: open_memstream brings them up to date
  // only on a flush or a close. The buffer then belongs to the caller, hence the free below.
  std::fclose(out);
  std::string report(text, size);
  std::free(text);
  return report;
}

// One way to spoil a correct final state. The change is made after a full run, so the line given
// here must be the whole report and not just a part of it.
struct Corruption {
  const char* name;
  // Called inside the test, after the loop has run; a change made while the table is built would
  // be overwritten by the set-up.
  std::function<void()> apply;
  const char* line;  // the whole line the check must write
};

// GoogleTest finds this by argument-dependent lookup and shows the name in place of the raw bytes
// of the struct.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

class CheckReportCorruption : public ::testing::TestWithParam<Corruption> {};

TEST_P(CheckReportCorruption, NamesTheOneVariableThatDiffers) {
  // The count fixes the expected counter: Array2Glob[8][7] starts at 10 and gains 1 per iteration,
  // so 1000 iterations give 1010.
  const int64_t iterations = 1000;
  dhry_setup();
  dhry_main_loop(iterations);
  GetParam().apply();
  // Starts as the opposite of the expected result, so a check that reported success cannot pass
  // unnoticed.
  bool ok = true;
  EXPECT_EQ(check_report(iterations, &ok), GetParam().line);
  EXPECT_FALSE(ok);
}

// Each value differs from the one a correct run leaves. Char2Glob covers the unprintable case: a
// newline is reported as its number 10, without quotes, while 'Z' is reported as a character.
INSTANTIATE_TEST_SUITE_P(
    Variables, CheckReportCorruption,
    ::testing::Values(
        Corruption{"IntGlob", [] { IntGlob = 4; }, "IntGlob is 4, expected 5\n"},
        Corruption{"BoolGlob", [] { BoolGlob = 0; }, "BoolGlob is 0, expected 1\n"},
        Corruption{"Char1Glob", [] { Char1Glob = 'Z'; }, "Char1Glob is 'Z', expected 'A'\n"},
        Corruption{"Char2Glob", [] { Char2Glob = '\n'; }, "Char2Glob is 10, expected 'B'\n"},
        Corruption{"Array1Glob", [] { Array1Glob[8] = -7; }, "Array1Glob[8] is -7, expected 7\n"},
        Corruption{"Array2Glob", [] { Array2Glob[8][7] = 1009; }, "Array2Glob[8][7] is 1009, expected 1010\n"},
        Corruption{"Ident3", [] { Ident3 = 9; }, "Ident3 is 9, expected 2\n"},
        Corruption{"GlbIntComp", [] { PtrGlb->IntComp = 40; }, "PtrGlb->IntComp is 40, expected 17\n"},
        Corruption{"GlbEnumComp", [] { PtrGlb->EnumComp = 1; }, "PtrGlb->EnumComp is 1, expected 2\n"},
        Corruption{"GlbDiscr", [] { PtrGlb->Discr = 4; }, "PtrGlb->Discr is 4, expected 0\n"},
        Corruption{"GlbText", [] { record_text_store(*PtrGlb, "DHRYSTONE PROGRAM, 1'ST STRING"); },
                   "PtrGlb->StringComp is \"DHRYSTONE PROGRAM, 1'ST STRING\", expected \"DHRYSTONE PROGRAM, "
                   "SOME STRING\"\n"},
        Corruption{"NextIntComp", [] { PtrGlbNext->IntComp = 6; }, "PtrGlbNext->IntComp is 6, expected 18\n"},
        Corruption{"NextEnumComp", [] { PtrGlbNext->EnumComp = 2; }, "PtrGlbNext->EnumComp is 2, expected 1\n"},
        Corruption{"NextDiscr", [] { PtrGlbNext->Discr = 1; }, "PtrGlbNext->Discr is 1, expected 0\n"},
        Corruption{"NextText", [] { record_text_store(*PtrGlbNext, ""); },
                   "PtrGlbNext->StringComp is \"\", expected \"DHRYSTONE PROGRAM, SOME STRING\"\n"}),
    [](const ::testing::TestParamInfo<Corruption>& param_info) { return std::string(param_info.param.name); });

// After an iteration PtrGlbNext's record links to itself, so pointing it at PtrGlb breaks the
// link. The expected line is formatted at run time because the addresses are not known before.
TEST(CheckReport, NamesABrokenLinkWithBothAddresses) {
  dhry_setup();
  dhry_main_loop(1);
  PtrGlbNext->PtrComp = PtrGlb;
  bool ok = true;
  const std::string report = check_report(1, &ok);
  EXPECT_FALSE(ok);
  char want[128];
  std::snprintf(want, sizeof want, "PtrGlbNext->PtrComp is %p, expected %p\n", static_cast<void*>(PtrGlb),
                static_cast<void*>(PtrGlbNext));
  EXPECT_EQ(report, want);
}

// A run of 3 iterations is checked against a count of 0, so the starting values are expected: the
// counter is 10 + 3 = 13 where 10 is wanted. The lines are searched for one by one, which leaves
// their order and further differences open.
TEST(CheckReport, ListsEveryDifferenceWhenTheCountIsWrong) {
  dhry_setup();
  dhry_main_loop(3);
  bool ok = true;
  const std::string report = check_report(0, &ok);
  EXPECT_FALSE(ok);
  for (const char* line :
       {"IntGlob is 5, expected 0\n", "Char1Glob is 'A', expected 0\n", "Array2Glob[8][7] is 13, expected 10\n",
        "PtrGlb->IntComp is 17, expected 40\n", "PtrGlbNext->IntComp is 18, expected 0\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "missing from:\n" << report;
  }
}

// What concurrent workers can leave in PtrGlbNext->IntComp: 6 or a copy of 5, 17 or 40
// read back and stored plus 12, any number of times over.
struct NextIntCase {
  int32_t value;
  bool reachable;
};

void PrintTo(const NextIntCase& c, std::ostream* os) { *os << c.value; }

class CheckReportNextIntComp : public ::testing::TestWithParam<NextIntCase> {};

// Calls the predicate directly, so no threads have to be brought into a rare interleaving.
TEST_P(CheckReportNextIntComp, AcceptsExactlyWhatInterleavingsLeave) {
  EXPECT_EQ(dhry_next_intcomp_reachable(GetParam().value), GetParam().reachable);
}

// At least one addition of 12 is needed, so 5, 6 and 40 themselves are refused. Accepted are 17 =
// 5 + 12, 18 = 6 + 12, 29 = 17 + 12, 52 = 40 + 12, and with further additions 30, 42 and 64.
// Taking 12 off 28 gives 16 and then 4, which is no starting value.
INSTANTIATE_TEST_SUITE_P(Values, CheckReportNextIntComp,
                         ::testing::Values(NextIntCase{18, true}, NextIntCase{17, true}, NextIntCase{29, true},
                                           NextIntCase{30, true}, NextIntCase{42, true}, NextIntCase{52, true},
                                           NextIntCase{64, true}, NextIntCase{6, false}, NextIntCase{5, false},
                                           NextIntCase{16, false}, NextIntCase{19, false}, NextIntCase{28, false},
                                           NextIntCase{40, false}, NextIntCase{0, false}, NextIntCase{-7, false}));

TEST(CheckReport, ConcurrentRunAcceptsAnInterleavedNextIntCompAndStillChecksTheRest) {
  const int64_t iterations = 1000;
  dhry_setup();
  dhry_main_loop(iterations);
  bool ok = false;
  // 30 is 18 + 12, which a single worker never leaves but concurrent ones can.
  PtrGlbNext->IntComp = 30;
  EXPECT_EQ(check_report(iterations, &ok, true), "");
  EXPECT_TRUE(ok);

  // The same state is refused once the run is said not to be concurrent, so the tolerance hangs on
  // that argument alone.
  EXPECT_EQ(check_report(iterations, &ok, false), "PtrGlbNext->IntComp is 30, expected 18\n");
  EXPECT_FALSE(ok);

  PtrGlbNext->IntComp = 28;
  EXPECT_EQ(check_report(iterations, &ok, true),
            "PtrGlbNext->IntComp is 28, expected 18 or another value concurrent workers can leave\n");
  EXPECT_FALSE(ok);

  // With 18 put back, IntGlob is the only difference left; it shows that the concurrent mode
  // loosens nothing for that variable.
  PtrGlbNext->IntComp = 18;
  IntGlob = 4;
  EXPECT_EQ(check_report(iterations, &ok, true), "IntGlob is 4, expected 5\n");
  EXPECT_FALSE(ok);
}

}  // namespace
