// What would decide the open cells, in words: the runs rounded up as shown, an open cell's
// clause, the time and the sentence of the findings.
#include "deciding_text.h"

#include <gtest/gtest.h>

// Rounding goes upward, never to nearest, so the count shown is not below the one computed: 101
// becomes 110 and 951 becomes 960, while counts up to 100 stay exact.
TEST(DecidingText, RunsAreShownRoundedUpToTwoDigits) {
  const int cases[][2] = {{1, 1}, {13, 13}, {99, 99}, {100, 100}, {101, 110}, {147, 150}, {951, 960}, {1000, 1000}};
  for (const auto& c : cases) EXPECT_EQ(deciding_runs_shown(c[0]), c[1]) << c[0];
}

TEST(DecidingText, AnOpenCellSaysWhatWouldDecideIt) {
  RatioCell cell;
  cell.answer = ANSWER_OPEN;
  cell.deciding = {147, ANSWER_SAME};
  EXPECT_EQ(deciding_clause(cell), "about 150 runs of each driver would decide it");
  // An empty deciding value stands for no deciding count found, which gives the other clause; a
  // cell already answered gets no clause at all.
  cell.deciding = {};
  EXPECT_EQ(deciding_clause(cell), "no count up to 1000 would decide it");
  cell.answer = ANSWER_FASTER;
  EXPECT_EQ(deciding_clause(cell), "");
}

TEST(DecidingText, TheSentenceGivesRunsTimeAndHowManyCells) {
  struct Case {
    size_t open, decided;
    int runs;
    double seconds;
    const char* sentence;
  };
  // The time's unit follows its size: 720 s is 12 minutes, 9000 s is 2.5 hours, and 0.2 s is
  // raised to 1 second. The ending depends on decided against open, and with none decided the runs
  // and seconds are left out.
  const Case cases[] = {
      {5, 4, 147, 720, "5 cells open: about 150 runs of each driver, some 12 minutes, would decide 4 of them."},
      {2, 2, 13, 40.4, "2 cells open: about 13 runs of each driver, some 40 seconds, would decide both."},
      {3, 3, 40, 9000, "3 cells open: about 40 runs of each driver, some 2.5 hours, would decide all of them."},
      {1, 1, 8, 0.2, "1 cell open: about 8 runs of each driver, some 1 second, would decide it."},
      {4, 0, 0, 0, "4 cells open: no count up to 1000 runs of each driver would decide any of them."},
      {1, 0, 0, 0, "1 cell open: no count up to 1000 runs of each driver would decide it."},
      {0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(deciding_sentence(c.open, c.decided, c.runs, c.seconds), c.sentence);
}
