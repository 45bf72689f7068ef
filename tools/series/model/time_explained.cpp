/*
 * Adds up the times of traced runs and, once all are in, divides the sums into the figures of a
 * cell. traced_run_add and seq_run_add each check a trace, then work on a copy of the totals and
 * store it only if every addition fitted, so a refused run leaves no partial sums.
 * explained_figures is called after the last run was added.
 */
#include "time_explained.h"

#include <algorithm>
#include <set>

#include "series_stats.h"
#include "trace_check.h"

namespace {

struct Interval {
  int64_t begin, end;
};

// The records with parent -1: the program's own thread of work.
std::vector<const TraceRecord*> top_records(const Trace& trace) {
  std::vector<const TraceRecord*> top;
  for (const TraceRecord& r : trace.records)
    if (r.parent == -1) top.push_back(&r);
  return top;
}

}  // namespace

namespace {

// a += b, false when the sum does not fit.
bool add_to(int64_t* a, int64_t b) { return !__builtin_add_overflow(*a, b, a); }

}  // namespace

bool traced_run_add(const Trace& trace, int64_t iterations, TracedSums* sums) {
  // The input named what is wrong with a trace that cannot be summed; here it is only refused.
  std::string unused;
  // The check has to pass first, because the code below takes the first top record without testing
  // that there is one.
  if (!traced_run_check(trace, &unused)) return false;
  // The run ends as the program begins to write its trace.
  const int64_t end = trace_run_end(trace);
  int64_t wall = end - trace.launch_ns;
  std::vector<const TraceRecord*> top = top_records(trace);
  int64_t region = top[0]->id;

  TracedSums run;
  std::vector<Interval> chunks;
  std::set<int> cores;
  for (const TraceRecord& r : trace.records) {
    if (r.parent != region) continue;
    chunks.push_back({r.begin_ns, r.end_ns});
    if (!add_to(&run.chunk_cpu_ns, r.cpu_ns) || !add_to(&run.chunk_wall_ns, r.end_ns - r.begin_ns)) return false;
    for (int32_t core : {r.core_begin, r.core_end})
      if (core >= 0) cores.insert(core);
  }
  run.chunks = static_cast<int64_t>(chunks.size());

  // A run without chunks counts its whole wall time as before, so its time is still accounted for.
  if (chunks.empty()) {
    run.before_ns = wall;
  } else {
    std::sort(chunks.begin(), chunks.end(), [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
    run.before_ns = chunks.front().begin - trace.launch_ns;
    // Chunks may overlap or nest, so the sweep tracks the furthest end seen. With launch at 0,
    // chunks 10-20, 12-30 and 35-40 and the end at 50, before is 10, between is 5 (30 to 35) and
    // after is 10.
    int64_t reach = chunks.front().end;  // the end of the union so far
    for (const Interval& c : chunks) {
      if (c.begin > reach) run.between_ns += c.begin - reach;
      reach = std::max(reach, c.end);
    }
    run.after_ns = end - reach;
  }

  TracedSums total = *sums;
  total.rounds += 1;
  if (!add_to(&total.iterations, iterations) || !add_to(&total.wall_ns, wall) ||
      !add_to(&total.chunk_cpu_ns, run.chunk_cpu_ns) || !add_to(&total.chunk_wall_ns, run.chunk_wall_ns) ||
      !add_to(&total.chunks, run.chunks) || !add_to(&total.before_ns, run.before_ns) ||
      !add_to(&total.between_ns, run.between_ns) || !add_to(&total.after_ns, run.after_ns))
    return false;
  // Kept per run instead of summed, since cores_used is the median over the runs.
  total.cores.push_back(static_cast<int>(cores.size()));
  *sums = std::move(total);
  return true;
}

bool seq_run_add(const Trace& trace, int64_t iterations, SeqSums* sums) {
  std::string unused;
  if (!seq_run_check(trace, &unused)) return false;
  std::vector<const TraceRecord*> top = top_records(trace);
  SeqSums total = *sums;
  total.rounds += 1;
  if (!add_to(&total.iterations, iterations) || !add_to(&total.loop_ns, top[0]->end_ns - top[0]->begin_ns) ||
      !add_to(&total.loop_cpu_ns, top[0]->cpu_ns))
    return false;
  *sums = total;
  return true;
}

Explained explained_figures(const TracedSums& par, const SeqSums* seq) {
  Explained e;
  e.rounds = par.rounds;
  // Without wall time there is nothing to divide by, so only the rounds are filled in.
  if (par.wall_ns <= 0) return e;
  double wall = static_cast<double>(par.wall_ns), cpu = static_cast<double>(par.chunk_cpu_ns);
  e.busy_cores = cpu / wall;
  e.has_work = seq && seq->loop_ns > 0 && seq->iterations > 0 && par.iterations > 0 && par.chunk_cpu_ns > 0;
  if (e.has_work) {
    double seq_per_iteration = static_cast<double>(seq->loop_ns) / static_cast<double>(seq->iterations);
    // If the sequential loop takes 2 ns an iteration and 1000 parallel ones use 3000 ns of CPU in
    // 500 ns of wall time, work is 1.5, busy cores are 6 and the speedup is 4.
    e.work_per_iteration = cpu / static_cast<double>(par.iterations) / seq_per_iteration;
    // = busy / work, taken from the sums directly: the sequential loop's time for as many
    // iterations over the wall time.
    e.speedup = seq_per_iteration * static_cast<double>(par.iterations) / wall;
  }
  e.before_share = static_cast<double>(par.before_ns) / wall;
  e.between_share = static_cast<double>(par.between_ns) / wall;
  e.after_share = static_cast<double>(par.after_ns) / wall;
  e.no_chunk_share = static_cast<double>(par.before_ns + par.between_ns + par.after_ns) / wall;
  // The part of the chunks' time not spent on a CPU: 100 ns of chunk time with 90 ns of CPU gives
  // 0.1.
  if (par.chunk_wall_ns > 0)
    e.waiting_share =
        static_cast<double>(par.chunk_wall_ns - par.chunk_cpu_ns) / static_cast<double>(par.chunk_wall_ns);
  e.cores_used = stats_median(par.cores);
  if (par.chunks > 0) {
    e.mean_chunk_ns = static_cast<double>(par.chunk_wall_ns) / static_cast<double>(par.chunks);
    e.short_chunks = e.mean_chunk_ns < short_chunk_ns;
  }
  return e;
}
