// The trace a benchmark program writes when given a trace file (`dry T P FILE`, `dry 1 N
// FILE`), in the format of formats/trace_file.h, without the command, launch and exit
// lines that only tv2runs knows. Every function names the file and the reason on standard
// error when it fails; the program then exits with trace_exit_status.
#pragma once

#include <cstdint>
#include <vector>

#include "vorna_trace.h"

// Writes the records to path, where nothing or an earlier trace may be: any other regular
// file there is left as it is (trace_replaceable).
bool program_trace_write(const char* program, const char* path, const std::vector<vorna_trace_record>& records);

// The parallel programs: switches the runtime's recording on for `threads` runtime threads,
// before the run.
bool runtime_trace_start(const char* program, const char* path, int64_t threads);
// After the run, once every runtime thread has been joined: switches it off and writes
// what it recorded. A runtime thread that found no room fails the trace.
bool runtime_trace_write(const char* program, const char* path);
