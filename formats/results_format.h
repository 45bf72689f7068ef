// The results file (rv2tm2.txt, rv2tm1.txt), written by the driver and read by the tools.
//
// One line per pass, then an empty line:
//
//   <n> <sequential rate> <rate of parallel run 1> ... <rate of parallel run k>\n
//   \n
//
// Plain base-10 numbers separated by single spaces. The parallel rates follow the runs of
// the pass in thread-list order (a count equal to the one before it is not run), so the
// thread list says which thread count each rate belongs to. A rate is Dhrystones per
// second; 0 is a failed run, except in a pass of 0 iterations, where every rate is 0.
#pragma once

#include <cstdint>

inline constexpr char results_separator = ' ';
inline constexpr const char* results_line_end = "\n\n";

// The largest rate the tools read: every whole number up to it is exact as a double, so
// medians and ratios hold it, and it lies far above what a driver can write (2^31 - 1
// iterations in 1 microsecond is about 2.1e15 per second).
inline constexpr int64_t results_rate_max = int64_t{1} << 53;
