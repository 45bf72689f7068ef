#include "program_trace.h"

#include <cstdio>
#include <string>

#include "trace_file.h"

bool program_trace_write(const char* program, const char* path, const std::vector<vorna_trace_record>& records) {
  Trace trace;
  trace.records.reserve(records.size());
  for (const vorna_trace_record& r : records) {
    trace.records.push_back(TraceRecord{r.id, r.parent, r.begin_ns, r.end_ns, r.cpu_ns, r.core_begin, r.core_end});
  }
  std::string error;
  if (!trace_write(path, trace, &error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  return true;
}
