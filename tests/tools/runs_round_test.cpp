// The thread counts a round runs: the open ones, a decided one only where it keeps two equal
// counts apart, and none that left coming back.
#include "runs_round.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundSlots, TheOpenCountsAndWhatKeepsEqualOnesApart) {
  struct Case {
    const char* what;
    std::vector<int32_t> threads;
    std::vector<size_t> running;
    std::vector<bool> open;
    std::vector<size_t> slots;
  };
  const Case cases[] = {
      {"every count open", {1, 2, 4}, {0, 1, 2}, {true, true, true}, {0, 1, 2}},
      {"decided ones leave", {1, 2, 4, 8}, {0, 1, 2, 3}, {false, true, false, true}, {1, 3}},
      {"every one decided", {1, 2}, {0, 1}, {false, false}, {}},
      // Without 4, "2 2" would run as one 2.
      {"a decided count between equal ones stays", {2, 4, 2}, {0, 1, 2}, {true, false, true}, {0, 1, 2}},
      {"and leaves with one of them", {2, 4, 2}, {0, 1, 2}, {false, false, true}, {2}},
      {"equal counts with an open one between", {2, 4, 8, 2}, {0, 1, 2, 3}, {true, false, true, true}, {0, 2, 3}},
      // 4 left before: it does not come back to keep the first two 2s apart; the second 2 leaves
      // instead, and 8 keeps the first from the last.
      {"one that left does not come back", {2, 4, 2, 8, 2}, {0, 2, 3, 4}, {true, false, false, false, true}, {0, 3, 4}},
      {"only those still running", {1, 2, 4}, {1, 2}, {true, true, true}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(round_slots(c.threads, c.running, c.open), c.slots);
  }
}

}  // namespace
