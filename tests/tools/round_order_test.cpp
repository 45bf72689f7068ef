// The order of programs timed side by side: each round runs every program once, the
// rounds differ, and every run of a tool takes the same orders.
#include "round_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

std::vector<std::vector<size_t>> rounds_of(size_t programs, int rounds) {
  RoundOrder order = round_order_start(programs);
  std::vector<std::vector<size_t>> taken;
  for (int k = 0; k < rounds; ++k) taken.push_back(round_order_next(&order));
  return taken;
}

TEST(RoundOrder, EveryRoundRunsEachProgramOnce) {
  for (size_t programs : {1u, 2u, 5u, 9u}) {
    for (std::vector<size_t> round : rounds_of(programs, 20)) {
      std::sort(round.begin(), round.end());
      std::vector<size_t> each(programs);
      for (size_t p = 0; p < programs; ++p) each[p] = p;
      EXPECT_EQ(round, each) << programs << " programs";
    }
  }
}

TEST(RoundOrder, EveryProgramComesRightAfterEveryOther) {
  // Over the rounds taken one after the other, as a tool runs them.
  const size_t programs = 5;
  std::set<std::pair<size_t, size_t>> followed;
  size_t before = programs;
  for (const std::vector<size_t>& round : rounds_of(programs, 60)) {
    for (size_t p : round) {
      if (before < programs) followed.insert({before, p});
      before = p;
    }
  }
  for (size_t a = 0; a < programs; ++a) {
    for (size_t b = 0; b < programs; ++b) {
      if (a != b) {
        EXPECT_EQ(followed.count({a, b}), 1u) << b << " never ran right after " << a;
      }
    }
  }
}

TEST(RoundOrder, EveryRunTakesTheSameOrders) { EXPECT_EQ(rounds_of(7, 30), rounds_of(7, 30)); }

}  // namespace
