// The order to run N programs in, round after round, when they are timed side by side.
// A program's time depends on the run before it (after tm2 the next program started about
// 0.03 ms later here), so an order that merely rotated, in which each program always
// follows the same one, would bias each by its predecessor. Each round is shuffled afresh
// instead, so that every program follows every other about as often, from a fixed seed,
// so that every run takes the same orders.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

struct RoundOrder {
  std::vector<size_t> order;  // the last round's order
  // A fixed seed, on purpose: the same orders on every run.
  std::mt19937 shuffler{20261225u};  // NOLINT(cert-msc51-cpp)
};

// Rounds of `programs` programs, none taken yet.
RoundOrder round_order_start(size_t programs);

// The next round's order: every number from 0 to programs - 1 once.
const std::vector<size_t>& round_order_next(RoundOrder* rounds);
