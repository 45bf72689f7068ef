// The start-up file (runs/startup.txt): the median wall time of each benchmark
// program's `dry 1 0`, which every rate includes. One figure per line:
//   rounds 51
//   seq 0.612
//   tm1 0.640
//   tm2 0.655
// rounds is how many runs of each program the medians are over; times are milliseconds.
#pragma once

#include <string>

struct StartupFigures {
  int rounds = 0;
  double seq_ms = 0;
  double tm1_ms = 0;
  double tm2_ms = 0;
};

// Both return false with *error naming the file (and line, when reading) and the reason.
bool startup_write(const std::string& path, const StartupFigures& figures, std::string* error);
bool startup_read(const std::string& path, StartupFigures* figures, std::string* error);
