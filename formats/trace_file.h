// A trace: what every runtime thread of one traced benchmark run did. The benchmark
// programs write one when given a trace file (`dry T P FILE`, `dry 1 N FILE`); tv2runs
// keeps each traced run's in runs/traces/ with the run's own launch and exit added.
//
//   tv2 trace 1
//   command ../vorna2tm2/dry 2 2500000        (tv2runs: the program and its arguments)
//   launch_ns 81234567000                     (tv2runs: monotonic clock just before the start)
//   exit_ns 81434567000                       (tv2runs: monotonic clock once the program ended)
//   write_ns 81433000000                      (the program: monotonic clock as it began writing this)
//   records 3
//   <id> <parent> <begin_ns> <end_ns> <cpu_ns> <core_begin> <core_end>
//   ...
//
// The command, launch and exit lines are written by tv2runs and absent from a program's
// own file. write_ns is when the program, its run done, began to write the trace: the run
// ends there, and the writing that follows (milliseconds for 20000 records) is not part of
// it. One record per runtime thread, in the order their start routines began: id
// counts from 0, parent is the id of the runtime thread that started it (-1: the
// program's main thread). begin and end are the monotonic clock (CLOCK_MONOTONIC, ns) when its start
// routine began and ended; cpu is the CPU time the thread used in between (its thread
// CPU clock); the cores are where it began and ended (-1 when unknown). The sequential
// program writes one record, parent -1, for its main loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TraceRecord {
  int64_t id = 0;
  int64_t parent = -1;
  int64_t begin_ns = 0;
  int64_t end_ns = 0;
  int64_t cpu_ns = 0;
  int32_t core_begin = -1;
  int32_t core_end = -1;
};

struct Trace {
  std::string command;   // "" in a program's own file
  bool has_run = false;  // launch_ns and exit_ns are set
  int64_t launch_ns = 0;
  int64_t exit_ns = 0;
  bool has_write = false;  // write_ns is set
  int64_t write_ns = 0;
  std::vector<TraceRecord> records;
};

// Where the run of a kept trace ends: write_ns when the program gave it (the writing of the
// trace is no part of the run), else exit_ns.
int64_t trace_run_end(const Trace& trace);

// The chunks of a parallel run: the records started by its region's thread, the one record with
// parent -1; none when there is not exactly one such.
std::vector<const TraceRecord*> trace_chunks(const Trace& trace);

// The distinct cores, ascending, that the chunks of a parallel run began and ended on: the
// records whose parent is the region's thread, the one record with parent -1 (none are known
// as -1).
std::vector<int> trace_chunk_cores(const Trace& trace);

// The trace as text, in the format above.
std::string trace_text(const Trace& trace);

// Parses a trace; false with *error naming the line and what is wrong with it.
bool trace_parse(const std::string& text, Trace* trace, std::string* error);

// Both return false with *error naming the file and the reason.
bool trace_write(const std::string& path, const Trace& trace, std::string* error);
bool trace_read(const std::string& path, Trace* trace, std::string* error);

// Whether a trace given by path on a command line may take its place: nothing is there, or an
// earlier trace is (a regular file, or a link to one, whose first line is the heading above).
// Any other regular file (the program itself, a results file, a list, an empty file) is never
// replaced: false with *error "cannot replace <path>: it is not a trace ...". What is not a
// regular file is left to trace_write, which refuses it.
bool trace_replaceable(const std::string& path, std::string* error);
