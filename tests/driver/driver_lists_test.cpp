// Which runs the count lists give: repeats, bad tokens, signs, odd thread counts.
#include <gtest/gtest.h>

#include <optional>

#include "driver_fixture.h"

namespace {

// Feeds pairs of count lists to the tv2tm2 build and checks which programs it starts, in what
// order and with which arguments. A case holds the two list texts and everything expected of them;
// the single test body writes the lists, runs the driver to its end, then compares warnings, calls
// and the shape of the results. A shortened or missing list must still end with status 0, so the
// warning text is what tells a bad token from a normal end.
struct ListRulesCase {
  const char* name;
  // A std::string rather than a C string, because one case holds a NUL byte and passes its length,
  // 12, explicitly. Its literal is split after \0 so that the following 5 is not taken as part of
  // the octal escape.
  std::string geninput;
  // An empty string means something else than none: the file exists but holds no count. Both are
  // expected to give sequential runs only, without a warning.
  std::optional<std::string> gencount;  // none: the file is missing
  // In order: for each iteration count the sequential run, then one parallel run per thread count
  // with the iterations divided by the threads. The quotient is cut toward zero, so 9 over 2
  // threads gives "{P} 2 4". Two edges are fixed by cases: 0 threads get 0 iterations, and
  // -2147483648 / -1, which does not fit in 32 bits, becomes 2147483647.
  std::vector<std::string> calls;       // "{P}" stands for the parallel program
  // Each pass gives two entries, its line and the empty line after it. "8 # # # #" is the count 8,
  // one sequential rate and three parallel ones.
  std::vector<std::string> results;     // result lines, rates as '#'
  // All of standard error, so the order of warnings counts: the thread list is read during the
  // first pass, before the iteration list reaches a bad token further on.
  std::string err;
};

// GoogleTest picks this up to print the parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const ListRulesCase& c, std::ostream* os) { *os << c.name; }

class ListRulesTest : public DriverTest, public testing::WithParamInterface<ListRulesCase> {};

TEST_P(ListRulesTest, RunsWhatTheListsGive) {
  const ListRulesCase& c = GetParam();
  ASSERT_TRUE(run_folder_write(folder, "tv2/geninput.txt", c.geninput));
  // With no value the file is not created at all, which is the missing-list case.
  if (c.gencount) {
    ASSERT_TRUE(run_folder_write(folder, "tv2/gencount.txt", *c.gencount));
  }
  DriverRun run = driver_run(folder, build_tm2.program);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
  std::vector<std::string> expected_calls;
  for (const std::string& call : c.calls) expected_calls.push_back(with_parallel_program(call, build_tm2));
  EXPECT_EQ(calls(), expected_calls);
  // Rates vary between runs, so only their number and place are compared.
  EXPECT_EQ(results_shapes(results(build_tm2)), c.results);
}

const char* const no_warning = "";

// Here shown is the text as the driver prints it, already escaped, and starts where reading
// stopped: "2,4" yields 2 and then shows ",4". The case with the 40-byte cut spells out its
// message itself, because the note about the cut stands between the quote and the comma.
std::string warning(const char* file, const std::string& shown) {
  return std::string("tv2tm2: ") + file + ": the list ends at \"" + shown + "\", which is not a 32-bit integer\n";
}

// When adding a case, check that its expectations can tell the wrong behaviour apart. In
// ValueBeyondInt32EndsTheList, 4294967306 is 2^32 + 10, so a wrapped value would be 10 again and
// be skipped as a repeat: calls and results would look the same, and only the expected warning
// shows the difference. The names become part of the test names, so they must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListRulesTest,
    testing::Values(
        ListRulesCase{"IterationRepeatInARowIsSkipped",
                      "10 10 20",
                      "1",
                      {"../seq/dry 1 10", "{P} 1 10", "../seq/dry 1 20", "{P} 1 20"},
                      {"10 # #", "", "20 # #", ""},
                      no_warning},
        ListRulesCase{"IterationRepeatLaterRunsAgain",
                      "10\n20\n10\n",
                      "1",
                      {"../seq/dry 1 10", "{P} 1 10", "../seq/dry 1 20", "{P} 1 20", "../seq/dry 1 10", "{P} 1 10"},
                      {"10 # #", "", "20 # #", "", "10 # #", ""},
                      no_warning},
        ListRulesCase{"ThreadRepeatInARowIsSkipped",
                      "8",
                      "2 2 4 4 2",
                      {"../seq/dry 1 8", "{P} 2 4", "{P} 4 2", "{P} 2 4"},
                      {"8 # # # #", ""},
                      no_warning},
        // The last thread count starts afresh every pass, so a single-count list runs in
        // every pass, and a list that ends with its first count runs whole every time.
        ListRulesCase{"SingleThreadCountRunsInEveryPass",
                      "10 20",
                      "4",
                      {"../seq/dry 1 10", "{P} 4 2", "../seq/dry 1 20", "{P} 4 5"},
                      {"10 # #", "", "20 # #", ""},
                      no_warning},
        ListRulesCase{"WholeThreadListRunsInEveryPass",
                      "10 20",
                      "4 1 2 4",
                      {"../seq/dry 1 10", "{P} 4 2", "{P} 1 10", "{P} 2 5", "{P} 4 2", "../seq/dry 1 20", "{P} 4 5",
                       "{P} 1 20", "{P} 2 10", "{P} 4 5"},
                      {"10 # # # # #", "", "20 # # # # #", ""},
                      no_warning},
        ListRulesCase{"NonNumberEndsTheIterationList",
                      "10 x 20",
                      "1",
                      {"../seq/dry 1 10", "{P} 1 10"},
                      {"10 # #", ""},
                      warning("geninput.txt", "x")},
        // Read as a stream reads ints: a count ends where its digits do, the list at the rest.
        ListRulesCase{"TrailingLettersYieldTheLeadingNumber",
                      "10 20x 30",
                      "2,4",
                      {"../seq/dry 1 10", "{P} 2 5", "../seq/dry 1 20", "{P} 2 10"},
                      {"10 # #", "", "20 # #", ""},
                      warning("gencount.txt", ",4") + warning("geninput.txt", "x")},
        // The thread list is read anew in every pass, but warned about once per run.
        ListRulesCase{"BadTokenInTheThreadListIsWarnedAboutOnce",
                      "10 20",
                      "1 +-5 2",
                      {"../seq/dry 1 10", "{P} 1 10", "../seq/dry 1 20", "{P} 1 20"},
                      {"10 # #", "", "20 # #", ""},
                      warning("gencount.txt", "+-5")},
        ListRulesCase{"ValueBeyondInt32EndsTheList",
                      "10 4294967306",
                      "1",
                      {"../seq/dry 1 10", "{P} 1 10"},
                      {"10 # #", ""},
                      warning("geninput.txt", "4294967306")},
        ListRulesCase{"LongTokenIsShownCutTo40Bytes",
                      "10",
                      "1 " + std::string(10 << 20, 'A'),
                      {"../seq/dry 1 10", "{P} 1 10"},
                      {"10 # #", ""},
                      "tv2tm2: gencount.txt: the list ends at \"" + std::string(40, 'A') +
                          "\" (its first 40 bytes), which is not a 32-bit integer\n"},
        ListRulesCase{"BytesThatAreNotPrintableAreEscaped",
                      "10",
                      "1 \x1b]0;x\x07\"\\\xff",
                      {"../seq/dry 1 10", "{P} 1 10"},
                      {"10 # #", ""},
                      warning("gencount.txt", "\\x1B]0;x\\x07\\x22\\x5C\\xFF")},
        ListRulesCase{"NulInsideATokenIsAByteOfIt",
                      std::string("10 1000\0"
                                  "5 20",
                                  12),
                      "1",
                      {"../seq/dry 1 10", "{P} 1 10", "../seq/dry 1 1000", "{P} 1 1000"},
                      {"10 # #", "", "1000 # #", ""},
                      warning("geninput.txt", "\\x005")},
        ListRulesCase{"SignsLeadingZerosTabsAndNoFinalLineEnd",
                      "+010\t\n 0009",
                      "\t02\n",
                      {"../seq/dry 1 10", "{P} 2 5", "../seq/dry 1 9", "{P} 2 4"},
                      {"10 # #", "", "9 # #", ""},
                      no_warning},
        ListRulesCase{"MostNegativeCountReachesTheChild",
                      "-2147483648",
                      "-1 2",
                      {"../seq/dry 1 -2147483648", "{P} -1 2147483647", "{P} 2 -1073741824"},
                      {"-2147483648 # # #", ""},
                      no_warning},
        ListRulesCase{"MoreThreadsThanIterationsAndZeroThreads",
                      "3",
                      "5 0",
                      {"../seq/dry 1 3", "{P} 5 0", "{P} 0 0"},
                      {"3 # # #", ""},
                      no_warning},
        ListRulesCase{"MissingThreadListGivesSequentialRunsOnly",
                      "10 20",
                      std::nullopt,
                      {"../seq/dry 1 10", "../seq/dry 1 20"},
                      {"10 #", "", "20 #", ""},
                      no_warning},
        ListRulesCase{
            "EmptyThreadListGivesSequentialRunsOnly", "10", "", {"../seq/dry 1 10"}, {"10 #", ""}, no_warning}),
    [](const testing::TestParamInfo<ListRulesCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
