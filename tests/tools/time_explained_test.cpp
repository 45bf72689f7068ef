// Where the time goes, from traces whose sums are worked out by hand: the identity, the
// shares of the run with no chunk running, the wait for a core, and traces that cannot be used.
#include "time_explained.h"

#include <gtest/gtest.h>

#include "trace_check.h"

namespace {

constexpr int64_t ms = 1000000;

// A parallel run: the region thread (id 0) and then each chunk as {begin, end, cpu, core
// at begin, core at end}, all started by the region thread.
struct Chunk {
  int64_t begin, end, cpu;
  int32_t core_begin, core_end;
};
Trace parallel_run(int64_t launch, int64_t exit, const std::vector<Chunk>& chunks) {
  Trace trace;
  trace.has_run = true;
  trace.launch_ns = launch;
  trace.exit_ns = exit;
  trace.records.push_back({0, -1, launch, exit, 0, 0, 0});
  int64_t id = 1;
  for (const Chunk& c : chunks) trace.records.push_back({id++, 0, c.begin, c.end, c.cpu, c.core_begin, c.core_end});
  return trace;
}

SeqSums seq_of(int64_t iterations, int64_t loop_ns, int rounds = 1) { return {rounds, iterations, loop_ns}; }

TEST(TimeExplained, FiguresFromSumsWorkedByHand) {
  struct Run {
    Trace trace;
    int64_t iterations;
  };
  struct Case {
    const char* what;
    std::vector<Run> runs;
    bool has_seq;
    SeqSums seq;
    Explained
        want;  // rounds, busy, has_work, work, speedup, no chunk, before, between, after, waiting, cores, mean, short
  };
  const Case cases[] = {
      {"one run: a chunk within another, a gap, then two more; a core changes under one",
       {{parallel_run(0, 10 * ms,
                      {{2 * ms, ms * 9 / 2, ms * 3 / 2, 0, 0},
                       {ms * 5 / 2, 4 * ms, ms * 3 / 2, 1, 1},
                       {5 * ms, 7 * ms, ms * 3 / 2, 2, 2},
                       {ms * 11 / 2, 8 * ms, ms * 3 / 2, 2, 3}}),
         1000}},
       true,
       seq_of(1000, 1 * ms),
       // C = 6 ms of W = 10 ms; 6 us of chunk CPU per iteration against 1 us; chunk wall 8.5 ms.
       {1, 0.6, true, 6.0, 0.1, 0.45, 0.2, 0.05, 0.2, 2.5 / 8.5, 4, 8.5 * ms / 4, false}},
      {"two runs are summed before dividing, not averaged",
       {{parallel_run(0, 10 * ms, {{1 * ms, 3 * ms, 2 * ms, 0, 1}}), 1000},
        {parallel_run(100 * ms, 130 * ms, {{101 * ms, 129 * ms, 28 * ms, 3, 3}}), 1000}},
       true,
       seq_of(1000, 1 * ms),
       // C = 30 ms of W = 40 ms (the runs' own ratios 0.2 and 0.93 average 0.57); 15 us per iteration;
       // cores 2 and 1: median 1.5.
       {2, 0.75, true, 15.0, 0.05, 0.25, 0.05, 0.0, 0.2, 0.0, 1.5, 15.0 * ms, false}},
      {"the sequential runs count by their own iterations",
       {{parallel_run(0, 4 * ms, {{1 * ms, 3 * ms, 1 * ms, 0, 0}, {1 * ms, 3 * ms, 1 * ms, 1, 1}}), 500}},
       true,
       seq_of(3000, 6 * ms, 3),
       // 2 ms of CPU for 500 iterations: 4 us each against 2 us: work 2; busy 0.5; each chunk
       // ran half of its 2 ms.
       {1, 0.5, true, 2.0, 0.25, 0.5, 0.25, 0.0, 0.25, 0.5, 2, 2.0 * ms, false}},
      {"no sequential trace: no work and no speedup",
       {{parallel_run(0, 2 * ms, {{0, 2 * ms, 1 * ms, 0, 0}}), 1000}},
       false,
       {},
       {1, 0.5, false, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.5, 1, 2.0 * ms, false}},
      {"no chunk ever ran: all of the run is before the first",
       {{parallel_run(0, 2 * ms, {}), 0}},
       true,
       seq_of(1000, 1 * ms),
       {1, 0.0, false, 0, 0, 1.0, 1.0, 0.0, 0.0, 0.0, 0, 0, false}},
      {"chunks shorter than a microsecond on average",
       {{parallel_run(0, 10000, {{1000, 1600, 500, 0, 0}, {1200, 1800, 600, -1, -1}, {5000, 5800, 800, 1, -1}}), 30}},
       true,
       seq_of(30, 1500),
       // C = 1900 ns for 30 iterations against 1500; union [1000, 1800] and [5000, 5800].
       {1, 0.19, true, 1900.0 / 1500, 0.19 * 1500 / 1900, 0.84, 0.1, 0.32, 0.42, 100.0 / 2000, 2, 2000.0 / 3, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TracedSums sums;
    for (const Run& run : c.runs) ASSERT_TRUE(traced_run_add(run.trace, run.iterations, &sums));
    Explained got = explained_figures(sums, c.has_seq ? &c.seq : nullptr);
    const Explained& want = c.want;
    EXPECT_EQ(got.rounds, want.rounds);
    EXPECT_DOUBLE_EQ(got.busy_cores, want.busy_cores);
    ASSERT_EQ(got.has_work, want.has_work);
    if (want.has_work) {
      EXPECT_DOUBLE_EQ(got.work_per_iteration, want.work_per_iteration);
      EXPECT_DOUBLE_EQ(got.speedup, want.speedup);
      EXPECT_DOUBLE_EQ(got.speedup, got.busy_cores / got.work_per_iteration);
    }
    EXPECT_DOUBLE_EQ(got.no_chunk_share, want.no_chunk_share);
    EXPECT_DOUBLE_EQ(got.before_share, want.before_share);
    EXPECT_DOUBLE_EQ(got.between_share, want.between_share);
    EXPECT_DOUBLE_EQ(got.after_share, want.after_share);
    EXPECT_NEAR(got.no_chunk_share, got.before_share + got.between_share + got.after_share, 1e-12);
    EXPECT_DOUBLE_EQ(got.waiting_share, want.waiting_share);
    EXPECT_DOUBLE_EQ(got.cores_used, want.cores_used);
    EXPECT_DOUBLE_EQ(got.mean_chunk_ns, want.mean_chunk_ns);
    EXPECT_EQ(got.short_chunks, want.short_chunks);
  }
}

TEST(TimeExplained, ThreadsStartedByAChunkAreNotChunks) {
  Trace trace = parallel_run(0, 10 * ms, {{1 * ms, 9 * ms, 8 * ms, 0, 0}});
  trace.records.push_back({2, 1, 2 * ms, 3 * ms, 1 * ms, 1, 1});  // started by the chunk, not by the region
  TracedSums sums;
  ASSERT_TRUE(traced_run_add(trace, 100, &sums));
  EXPECT_EQ(sums.chunks, 1);
  EXPECT_EQ(sums.chunk_cpu_ns, 8 * ms);
  EXPECT_EQ(sums.cores, std::vector<int>{1});
}

// The run ends where the program began to write its trace: the writing is no part of it.
TEST(TimeExplained, TheWritingOfTheTraceIsNotInTheRun) {
  Trace trace = parallel_run(0, 12 * ms, {{1 * ms, 9 * ms, 8 * ms, 0, 0}});
  trace.records[0].end_ns = 9 * ms;
  trace.has_write = true;
  trace.write_ns = 10 * ms;
  TracedSums sums;
  ASSERT_TRUE(traced_run_add(trace, 100, &sums));
  EXPECT_EQ(sums.wall_ns, 10 * ms);
  EXPECT_EQ(sums.before_ns, 1 * ms);
  EXPECT_EQ(sums.after_ns, 1 * ms);
}

TEST(TimeExplained, TracesThatCannotBeUsedAreRefused) {
  Trace no_run = parallel_run(0, 10, {});
  no_run.has_run = false;
  Trace no_time = parallel_run(5, 5, {});
  Trace two_regions = parallel_run(0, 10, {});
  two_regions.records.push_back({1, -1, 0, 10, 0, 0, 0});
  Trace no_region = parallel_run(0, 10, {{1, 2, 1, 0, 0}});
  no_region.records[0].parent = 7;
  Trace outside = parallel_run(100, 200, {{90, 150, 10, 0, 0}});
  Trace late = parallel_run(100, 200, {{110, 201, 10, 0, 0}});
  struct Case {
    const char* what;
    const Trace* trace;
    std::string error;
  };
  const Case cases[] = {
      {"no launch or exit", &no_run, "no launch_ns and exit_ns: not a run kept by tv2runs"},
      {"no time between launch and exit", &no_time, "exit_ns is not after launch_ns"},
      {"two region threads", &two_regions, "2 records with parent -1; a parallel program has one region thread"},
      {"no region thread", &no_region, "0 records with parent -1; a parallel program has one region thread"},
      {"a chunk before the launch", &outside, "record 1 lies outside launch_ns to exit_ns"},
      {"a chunk after the exit", &late, "record 1 lies outside launch_ns to exit_ns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TracedSums sums;
    std::string error;
    EXPECT_FALSE(traced_run_check(*c.trace, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(traced_run_add(*c.trace, 10, &sums));
    EXPECT_EQ(sums.rounds, 0);
    EXPECT_EQ(sums.wall_ns, 0);
  }

  Trace seq;
  seq.records.push_back({0, -1, 10, 20, 7, 0, 0});
  SeqSums sums;
  std::string error;
  ASSERT_TRUE(seq_run_check(seq, &error)) << error;
  ASSERT_TRUE(seq_run_add(seq, 5, &sums));
  EXPECT_EQ(sums.loop_ns, 10);
  EXPECT_EQ(sums.loop_cpu_ns, 7);
  seq.records.push_back({1, 0, 12, 13, 1, 0, 0});
  EXPECT_FALSE(seq_run_check(seq, &error));
  EXPECT_FALSE(seq_run_add(seq, 5, &sums));
  EXPECT_EQ(error,
            "the sequential program's trace has one record with parent -1, its main loop; this one has 2 records, 1 "
            "with parent -1");
  EXPECT_EQ(sums.rounds, 1);
}

}  // namespace

namespace {

// Chunks of a mean just under the clocks' resolution are marked short; at it, they are not.
TEST(TimeExplained, ShortChunksAreThoseUnderOneMicrosecond) {
  for (int64_t chunk_ns : {999, 1000, 1001}) {
    SCOPED_TRACE(chunk_ns);
    TracedSums sums;
    ASSERT_TRUE(traced_run_add(parallel_run(0, 10000, {{100, 100 + chunk_ns, chunk_ns / 2, 0, 0}}), 4, &sums));
    Explained e = explained_figures(sums, nullptr);
    EXPECT_DOUBLE_EQ(e.mean_chunk_ns, static_cast<double>(chunk_ns));
    EXPECT_EQ(e.short_chunks, chunk_ns < 1000);
  }
}

}  // namespace
