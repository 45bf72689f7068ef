#include "program_trace.h"

#include <time.h>

#include <cstdio>
#include <string>

#include "trace_file.h"

bool program_trace_write(const char* program, const char* path, const std::vector<vorna_trace_record>& records) {
  // The run ends here; what follows is the writing of its trace.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  Trace trace;
  trace.has_write = true;
  trace.write_ns = int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
  trace.records.reserve(records.size());
  for (const vorna_trace_record& r : records) {
    trace.records.push_back(TraceRecord{r.id, r.parent, r.begin_ns, r.end_ns, r.cpu_ns, r.core_begin, r.core_end});
  }
  std::string error;
  // A mistyped FILE must not destroy the program, a results file or a list.
  if (!trace_replaceable(path, &error) || !trace_write(path, trace, &error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  return true;
}
