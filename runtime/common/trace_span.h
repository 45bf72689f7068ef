// The clocks of one traced span: the monotonic clock and the thread's CPU clock, with the
// core at each end. The CPU clock is read inside the monotonic readings, so a span's CPU
// time lies within its wall time.
#pragma once

#include "vorna_trace.h"

#include <sched.h>
#include <time.h>

#include <cstdint>

namespace vorna {

inline int64_t clock_read_ns(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline void span_begin(vorna_trace_record* record) {
  record->core_begin = sched_getcpu();
  record->begin_ns = clock_read_ns(CLOCK_MONOTONIC);
  record->cpu_ns = clock_read_ns(CLOCK_THREAD_CPUTIME_ID);
}

inline void span_end(vorna_trace_record* record) {
  const int64_t cpu_end = clock_read_ns(CLOCK_THREAD_CPUTIME_ID);
  record->end_ns = clock_read_ns(CLOCK_MONOTONIC);
  record->core_end = sched_getcpu();
  record->cpu_ns = cpu_end - record->cpu_ns;
}

}  // namespace vorna
