// The order to run N programs in, round after round, when they are timed side by side.
// A program's time depends on the run before it (after tm2 the next program started about
// 0.03 ms later here), so an order that merely rotated, in which each program always
// follows the same one, would bias each by its predecessor. Each round is shuffled afresh
// instead, so that every program follows every other about as often. The start-up takes a
// fixed seed, so that every run takes the same orders; a series takes a fresh one and keeps
// it, so that its orders can be told again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The seed of the start-up's rounds: the same orders on every run.
inline constexpr uint32_t round_order_fixed_seed = 20261225u;

struct RoundOrder {
  std::vector<size_t> order;  // the last round's order
  // A fixed seed unless told otherwise, on purpose: the start-up takes the same orders on every run.
  std::mt19937 shuffler{round_order_fixed_seed};  // NOLINT(cert-msc51-cpp)
};

// Rounds of `programs` programs, none taken yet, shuffled from seed.
RoundOrder round_order_start(size_t programs, uint32_t seed = round_order_fixed_seed);

// The next round's order: every number from 0 to programs - 1 once.
const std::vector<size_t>& round_order_next(RoundOrder* rounds);

// A seed no run before has likely taken, from the system's source of randomness.
uint32_t round_order_fresh_seed();
