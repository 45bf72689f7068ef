// The least a parallel program's start-up can cost: FLOOR_THREADS kernel threads, each
// started by the one before it and joined by it, and nothing else (no runtime, no
// region, no benchmark). With 2 this is what dry T P must do at the least, a region
// thread that starts one chunk worker. Ignores its arguments; startup.sh times it in
// place of a parallel program.
//
// With TV2_FLOOR_STEPS in the environment it also prints where the time went, in
// microseconds on one line: for each thread in the chain its creation (the
// pthread_create call), the wait from that call's return until the thread ran, and at
// the end, innermost first, the wait from a thread's end until its joiner ran again.
#include <malloc.h>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int thread_count = FLOOR_THREADS;

using Clock = std::chrono::steady_clock;

struct Steps {
  Clock::time_point created[thread_count];  // pthread_create returned in the creator
  Clock::time_point running[thread_count];  // the new thread's first instruction
  Clock::time_point ended[thread_count];    // its last
  Clock::time_point joined[thread_count];   // its joiner runs again
};
Steps steps;

double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Runs as thread `depth` of the chain (0 is the first one main starts); starts the next.
void* start_next(void* arg) {
  const long depth = reinterpret_cast<long>(arg);
  if (depth >= 0) {
    steps.running[depth] = Clock::now();
  }
  void* failed = nullptr;
  const long next = depth + 1;
  if (next < thread_count) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, start_next, reinterpret_cast<void*>(next)) != 0) {
      std::fputs("thread_floor: cannot create a thread\n", stderr);
      return reinterpret_cast<void*>(1);
    }
    steps.created[next] = Clock::now();
    pthread_join(thread, &failed);
    steps.joined[next] = Clock::now();
  }
  if (depth >= 0) {
    steps.ended[depth] = Clock::now();
  }
  return failed;
}

void print_steps(Clock::time_point begin) {
  Clock::time_point from = begin;
  for (int k = 0; k < thread_count; ++k) {
    std::printf("%.1f %.1f ", us(steps.created[k] - from), us(steps.running[k] - steps.created[k]));
    from = steps.running[k];
  }
  for (int k = thread_count - 1; k >= 0; --k) {
    std::printf("%.1f ", us(steps.joined[k] - steps.ended[k]));
  }
  std::printf("%.1f\n", us(steps.joined[0] - begin));
}

}  // namespace

int main() {
  const Clock::time_point begin = Clock::now();
  // As in dry T P: a thread that starts another allocates for it, which would otherwise
  // set up a malloc arena of its own.
  mallopt(M_ARENA_MAX, 1);
  if (start_next(reinterpret_cast<void*>(-1L)) != nullptr) {
    return 1;
  }
  if (std::getenv("TV2_FLOOR_STEPS") != nullptr) {
    print_steps(begin);
  }
  return 0;
}
