/*
 * Reshuffles one list of program numbers in place each round, so an order depends on the seed and
 * the rounds drawn before.
 */
#include "round_order.h"

#include <algorithm>
#include <numeric>

RoundOrder round_order_start(size_t programs, uint32_t seed) {
  RoundOrder rounds;
  rounds.shuffler.seed(seed);
  rounds.order.resize(programs);
  std::iota(rounds.order.begin(), rounds.order.end(), size_t{0});
  return rounds;
}

const std::vector<size_t>& round_order_next(RoundOrder* rounds) {
  std::shuffle(rounds->order.begin(), rounds->order.end(), rounds->shuffler);
  // The next call overwrites this list.
  return rounds->order;
}

uint32_t round_order_fresh_seed() {
  std::random_device source;
  return source();
}
