/*
 * Checks that a trace's records agree with each other and with the run's own times, stopping at
 * the first broken rule with the reason in *error. The parallel and the sequential check each test
 * the shape they expect, then share one pass over the records. The trace is never changed, and
 * *error is written only on failure.
 */
#include "trace_check.h"

#include <limits>
#include <vector>

namespace {

// The records with parent -1: the program's own thread of work.
size_t top_count(const Trace& trace) {
  size_t top = 0;
  for (const TraceRecord& r : trace.records) top += r.parent == -1 ? 1 : 0;
  return top;
}

}  // namespace

bool trace_records_check(const Trace& trace, std::string* error) {
  if (trace.has_run && trace.launch_ns < 0) {
    *error = "launch_ns is negative; the monotonic clock never is";
    return false;
  }
  // Without a run's times the window is 0 to the largest int64, so only a negative begin_ns can
  // fall outside it.
  const int64_t end = trace.has_run ? trace_run_end(trace) : std::numeric_limits<int64_t>::max();
  const int64_t start = trace.has_run ? trace.launch_ns : 0;
  std::vector<bool> seen(trace.records.size(), false);
  for (const TraceRecord& r : trace.records) {
    const std::string which = "record " + std::to_string(r.id);
    // The range tests come first because the id then indexes seen. With 3 records, ids 2, 0, 1
    // pass in that order, while 0, 1, 1 fails at the second 1.
    if (r.id < 0 || static_cast<uint64_t>(r.id) >= trace.records.size() || seen[static_cast<size_t>(r.id)]) {
      *error = which + ": the ids are not 0 to " + std::to_string(trace.records.size() - 1) + ", each once";
      return false;
    }
    seen[static_cast<size_t>(r.id)] = true;
    if (r.parent < -1 || r.parent >= static_cast<int64_t>(trace.records.size()) || r.parent == r.id) {
      *error = which + ": its parent " + std::to_string(r.parent) + " is not -1 or another record";
      return false;
    }
    if (r.begin_ns < start || r.end_ns > end) {
      *error = which + " lies outside launch_ns to exit_ns";
      return false;
    }
    // The thread's CPU clock is read within its monotonic readings (the runtime's trace).
    if (r.cpu_ns > r.end_ns - r.begin_ns) {
      *error = which + ": cpu_ns " + std::to_string(r.cpu_ns) + " is more than its " +
               std::to_string(r.end_ns - r.begin_ns) + " ns from begin to end";
      return false;
    }
  }
  return true;
}

bool traced_run_check(const Trace& trace, std::string* error) {
  if (!trace.has_run) {
    *error = "no launch_ns and exit_ns: not a run kept by tv2runs";
    return false;
  }
  // The record check refuses a negative launch in its first test, so the message names launch_ns
  // and the subtraction below starts from 0 or more.
  if (trace.launch_ns < 0) return trace_records_check(trace, error);
  if (trace_run_end(trace) - trace.launch_ns <= 0) {
    *error = "exit_ns is not after launch_ns";
    return false;
  }
  const size_t top = top_count(trace);
  if (top != 1) {
    *error = std::to_string(top) + " records with parent -1; a parallel program has one region thread";
    return false;
  }
  if (!trace_records_check(trace, error)) return false;
  int64_t region = -1;
  for (const TraceRecord& r : trace.records)
    if (r.parent == -1) region = r.id;
  // Only direct children of the region count. Threads overlap, so their sum can exceed the run's
  // length: two children of 30 and 50 ns make a wall of 80.
  int64_t cpu = 0, wall = 0;
  for (const TraceRecord& r : trace.records)
    if (r.parent == region &&
        (__builtin_add_overflow(cpu, r.cpu_ns, &cpu) || __builtin_add_overflow(wall, r.end_ns - r.begin_ns, &wall))) {
      *error = "its times add up beyond what the report can sum (2^63 ns)";
      return false;
    }
  return true;
}

bool seq_run_check(const Trace& trace, std::string* error) {
  const size_t top = top_count(trace);
  // Both counts are needed: a single record with parent 0 gives size 1 but top 0.
  if (trace.records.size() != 1 || top != 1) {
    *error = "the sequential program's trace has one record with parent -1, its main loop; this one has " +
             std::to_string(trace.records.size()) + " records, " + std::to_string(top) + " with parent -1";
    return false;
  }
  return trace_records_check(trace, error);
}
