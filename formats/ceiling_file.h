// The machine's ceiling for the private state, one file per round of a series
// (runs/private/ceiling.<round>.txt, series_files.h): what T separate processes of the
// private sequential program, sharing nothing, reach when started together.
//
//   tv2 ceiling 1
//   cores 15
//   10000000 8 1250000 187654321
//   10000000 15 666666 301234567
//
// After the heading, the cores the series could use (the CPUs of its affinity), then one line
// per measurement: <n> <threads> <each> <rate>. n is the pass of the private series it stands
// for, threads the processes started together, each the iterations of every one of them (the
// pass's iterations per thread at that count), and rate threads x each over the time from
// before the first start until the last one ended, in Dhrystones per second, truncated as the
// driver truncates its rates; 0 is a measurement that failed. threads is at most the cores: a
// private cell past them is held against the ceiling of that many. One line per n and
// threads; plain base-10 numbers, single spaces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* ceiling_heading = "tv2 ceiling 1";

struct CeilingLine {
  int32_t n = 0;
  int32_t threads = 0;
  int32_t each = 0;
  int64_t rate = 0;  // 0: failed
};

struct CeilingRound {
  int cores = 0;
  std::vector<CeilingLine> lines;  // in the order they were measured
};

// One measurement: threads processes of each iterations, standing for the pass of n.
struct CeilingRun {
  int32_t n = 0;
  int32_t threads = 0;
  int32_t each = 0;
};

// The measurements of a round, in the order of the lists (a count equal to the one just before
// it skipped, as the driver skips it), each n and process count once: for every pass n > 0 and
// thread count T > 0, min(T, cores) processes of the pass's iterations per thread at that
// count, when that is 1 or more. A round's file holds a line for each, and no other.
std::vector<CeilingRun> ceiling_plan(const std::vector<int32_t>& iterations, const std::vector<int32_t>& threads,
                                     int cores);

// The round as text, in the format above.
std::string ceiling_text(const CeilingRound& round);

// Both return false with *error naming the file (and line, when reading) and the reason.
bool ceiling_write(const std::string& path, const CeilingRound& round, std::string* error);
bool ceiling_read(const std::string& path, CeilingRound* round, std::string* error);
