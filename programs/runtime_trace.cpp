// The runtime's records as a parallel program's trace. Apart from program_trace.cpp, so
// that the sequential program, which links no runtime, does not need one.
#include <cinttypes>
#include <cstdio>

#include "program_trace.h"
#include "vorna.h"

bool runtime_trace_start(const char* program, const char* path, int64_t threads) {
  const int rc = vorna_trace_on(threads);
  if (rc != VORNA_OK) {
    std::fprintf(stderr, "%s: cannot trace %" PRId64 " runtime threads into %s: %s\n", program, threads, path,
                 vorna_error_msg(rc));
    return false;
  }
  return true;
}

bool runtime_trace_write(const char* program, const char* path) {
  int64_t recorded = 0;
  int64_t dropped = 0;
  vorna_trace_off(&recorded, &dropped);
  if (dropped != 0) {
    std::fprintf(stderr, "%s: cannot write %s: %" PRId64 " runtime threads found no room in the trace\n", program, path,
                 dropped);
    return false;
  }
  std::vector<vorna_trace_record> records(static_cast<size_t>(recorded));
  for (int64_t id = 0; id < recorded; ++id) {
    vorna_trace_get(id, &records[static_cast<size_t>(id)]);
  }
  return program_trace_write(program, path, records);
}
