// Where a traced run's time goes. The figures of one cell come from sums over all its
// traced runs, taken before anything is divided: a chunk of 10 iterations lasts about as
// long as the clocks' resolution, so a ratio per chunk or per run would be mostly noise,
// while the sums stay exact to a clock read per chunk.
//
//   cores busy          = chunk CPU time / wall time of the run (exit - launch)
//   work per iteration  = chunk CPU time per iteration / the sequential loop's time per iteration
//   speedup             = cores busy / work per iteration
//                       = the sequential loop's time for as many iterations / wall time
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "explained.h"
#include "trace_file.h"

// A parallel program's traced runs of one cell, summed.
struct TracedSums {
  int rounds = 0;
  int64_t iterations = 0;  // every chunk's bodies, all runs
  int64_t wall_ns = 0;     // launch to the end of the run (trace_run_end)
  int64_t chunk_cpu_ns = 0;
  int64_t chunk_wall_ns = 0;  // end - begin of every chunk
  int64_t chunks = 0;
  int64_t before_ns = 0;   // launch to the first chunk's begin (start-up, region set-up)
  int64_t between_ns = 0;  // gaps in the union of the chunks' intervals
  int64_t after_ns = 0;    // the last chunk's end to the end of the run (joins, the check)
  std::vector<int> cores;  // distinct cores the chunks began or ended on, per run
};

// The sequential program's traced runs of one iteration count, summed.
struct SeqSums {
  int rounds = 0;
  int64_t iterations = 0;
  int64_t loop_ns = 0;  // end - begin of the main loop's record
  // Its CPU time: on a loaded machine the wall time also holds the time it waited for a core.
  int64_t loop_cpu_ns = 0;
};

// Adds one traced run of a parallel program that ran `iterations` bodies in all. The chunks
// are the records whose parent is the region thread, the one record with parent -1. False when
// the trace fails traced_run_check (trace_check.h, which says why) or the sums would pass 2^63
// ns; sums are then unchanged.
bool traced_run_add(const Trace& trace, int64_t iterations, TracedSums* sums);

// Adds one traced run of the sequential program; the same rules, with seq_run_check.
bool seq_run_add(const Trace& trace, int64_t iterations, SeqSums* sums);

// From this share of its loop's time spent waiting for a core, the sequential run the work
// figures divide by was slowed by the machine, not by its code (a quiet machine: 0.1 to 0.4%;
// beside 30 busy threads 48%), and the report says so.
inline constexpr double seq_waiting_noted = 0.05;

// Under this mean chunk time the clocks' resolution is a visible part of every figure.
inline constexpr double short_chunk_ns = 1000;

// The figures of a cell; seq may be null (no sequential trace), leaving has_work false.
Explained explained_figures(const TracedSums& par, const SeqSums* seq);
