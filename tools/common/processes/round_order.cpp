#include "round_order.h"

#include <algorithm>
#include <numeric>

RoundOrder round_order_start(size_t programs) {
  RoundOrder rounds;
  rounds.order.resize(programs);
  std::iota(rounds.order.begin(), rounds.order.end(), size_t{0});
  return rounds;
}

const std::vector<size_t>& round_order_next(RoundOrder* rounds) {
  std::shuffle(rounds->order.begin(), rounds->order.end(), rounds->shuffler);
  return rounds->order;
}
