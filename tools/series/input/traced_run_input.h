// A traced run of the series, read from runs/traces/.
#pragma once

#include <cstdint>
#include <string>

#include "series_files.h"
#include "trace_file.h"

// One traced run as its kept trace holds it.
struct TracedRunInput {
  std::string path;
  TraceName name;
  Trace trace;
  int64_t iterations = 0;  // the bodies it ran in all, from its command
};
