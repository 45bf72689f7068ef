#include "transfer_pair.h"

#include "stop_signals.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The batches a pair's round trips are split into: the median batch leaves out the few that a
// preemption or an interrupt on either CPU stretched, which a shared machine has many of.
constexpr int batch_count = 20;
constexpr int warm_up_round_trips = 500;

// The line that moves, alone on its 64 bytes, and the start-up hand-shake beside it on a line of
// its own, so that only the counter moves while timed.
struct alignas(64) MovingLine {
  std::atomic<int64_t> value{0};
};
struct alignas(64) PinState {
  std::atomic<int> answer{0};  // 0 not yet, 1 pinned, -1 refused
  int error_number = 0;
};

int pin_to(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (cpu < 0 || cpu >= CPU_SETSIZE) return EINVAL;
  CPU_SET(cpu, &set);
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

void pin_say(PinState* state, int cpu) {
  state->error_number = pin_to(cpu);
  state->answer.store(state->error_number == 0 ? 1 : -1, std::memory_order_release);
}

bool pin_wait(const PinState& state) {
  int answer = 0;
  while ((answer = state.answer.load(std::memory_order_acquire)) == 0) std::this_thread::yield();
  return answer == 1;
}

// The starting side stores this instead of a step when a stop signal ends the measurement.
constexpr int64_t stopped_value = -1;

// The answering side: each odd value the other side stores is answered by the next even one.
void answer_steps(MovingLine* line, int64_t steps) {
  for (int64_t i = 1; i <= steps; i += 2) {
    int64_t seen = 0;
    while ((seen = line->value.load(std::memory_order_acquire)) != i)
      if (seen == stopped_value) return;
    line->value.store(i + 1, std::memory_order_release);
  }
}

// A stop signal is looked for every this many round trips, so that even a long pair ends within
// a millisecond or so; the look is one load of a flag nobody writes.
constexpr int stop_look_every = 4096;

// The starting side: round trips from *next on, returning the monotonic nanoseconds they took,
// or -1 after a stop signal (the answering side told so).
int64_t start_steps(MovingLine* line, int64_t* next, int round_trips) {
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < round_trips; ++i) {
    if (i % stop_look_every == 0 && stop_signal() != 0) {
      line->value.store(stopped_value, std::memory_order_release);
      return -1;
    }
    line->value.store(*next, std::memory_order_release);
    while (line->value.load(std::memory_order_acquire) != *next + 1) {
    }
    *next += 2;
  }
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
}

std::string pin_fault(int cpu, int error_number) {
  return "cannot pin a thread to CPU " + std::to_string(cpu) + ": " + std::strerror(error_number);
}

}  // namespace

PairStatus transfer_pair_measure(int from, int to, int round_trips, double* ns, std::string* error) {
  const int batch = std::max(1, round_trips / batch_count);
  const int batches = std::max(1, round_trips / batch);
  const int64_t steps = 2 * (static_cast<int64_t>(warm_up_round_trips) + static_cast<int64_t>(batch) * batches);
  MovingLine line;
  PinState from_pin, to_pin;
  std::vector<int64_t> times;
  // The answering side gives up at once when either side could not be pinned, so that
  // neither waits for a step that never comes.
  std::thread answerer([&] {
    pin_say(&to_pin, to);
    if (pin_wait(to_pin) && pin_wait(from_pin)) answer_steps(&line, steps);
  });
  std::thread starter([&] {
    pin_say(&from_pin, from);
    if (!pin_wait(from_pin) || !pin_wait(to_pin)) return;
    int64_t next = 1;
    if (start_steps(&line, &next, warm_up_round_trips) < 0) return;
    for (int i = 0; i < batches; ++i) {
      const int64_t time = start_steps(&line, &next, batch);
      if (time < 0) return;
      times.push_back(time);
    }
  });
  starter.join();
  answerer.join();
  if (from_pin.answer.load() != 1) {
    *error = pin_fault(from, from_pin.error_number);
    return PAIR_STATUS_UNPINNED;
  }
  if (to_pin.answer.load() != 1) {
    *error = pin_fault(to, to_pin.error_number);
    return PAIR_STATUS_UNPINNED;
  }
  if (times.size() < static_cast<size_t>(batches)) return PAIR_STATUS_STOPPED;
  std::sort(times.begin(), times.end());
  *ns = static_cast<double>(times[times.size() / 2]) / batch / 2.0;
  return PAIR_STATUS_MEASURED;
}
