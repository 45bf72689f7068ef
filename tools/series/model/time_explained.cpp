#include "time_explained.h"

#include <algorithm>
#include <limits>
#include <set>

#include "series_stats.h"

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

bool trace_records_check(const Trace& trace, std::string* error) {
  if (trace.has_run && trace.launch_ns < 0) {
    *error = "launch_ns is negative; the monotonic clock never is";
    return false;
  }
  const int64_t end = trace.has_run ? trace_run_end(trace) : std::numeric_limits<int64_t>::max();
  const int64_t start = trace.has_run ? trace.launch_ns : 0;
  std::vector<bool> seen(trace.records.size(), false);
  for (const TraceRecord& r : trace.records) {
    const std::string which = "record " + std::to_string(r.id);
    if (r.id < 0 || static_cast<uint64_t>(r.id) >= trace.records.size() || seen[static_cast<size_t>(r.id)]) {
      *error = which + ": the ids are not 0 to " + std::to_string(trace.records.size() - 1) + ", each once";
      return false;
    }
    seen[static_cast<size_t>(r.id)] = true;
    if (r.parent < -1 || r.parent >= static_cast<int64_t>(trace.records.size()) || r.parent == r.id) {
      *error = which + ": its parent " + std::to_string(r.parent) + " is not -1 or another record";
      return false;
    }
    if (r.begin_ns < start || r.end_ns > end) {
      *error = which + " lies outside launch_ns to exit_ns";
      return false;
    }
    // The thread's CPU clock is read within its monotonic readings (the runtime's trace).
    if (r.cpu_ns > r.end_ns - r.begin_ns) {
      *error = which + ": cpu_ns " + std::to_string(r.cpu_ns) + " is more than its " +
               std::to_string(r.end_ns - r.begin_ns) + " ns from begin to end";
      return false;
    }
  }
  return true;
}

namespace {

// a += b, false when the sum does not fit.
bool add_to(int64_t* a, int64_t b) { return !__builtin_add_overflow(*a, b, a); }

bool sums_overflow(std::string* error) {
  *error = "its times add up beyond what the report can sum (2^63 ns)";
  return false;
}

}  // namespace

bool traced_run_add(const Trace& trace, int64_t iterations, TracedSums* sums, std::string* error) {
  if (!trace.has_run) {
    *error = "no launch_ns and exit_ns: not a run kept by tv2runs";
    return false;
  }
  if (trace.launch_ns < 0) return trace_records_check(trace, error);
  // The run ends as the program begins to write its trace.
  const int64_t end = trace_run_end(trace);
  int64_t wall = end - trace.launch_ns;
  if (wall <= 0) {
    *error = "exit_ns is not after launch_ns";
    return false;
  }
  std::vector<const TraceRecord*> top = top_records(trace);
  if (top.size() != 1) {
    *error = std::to_string(top.size()) + " records with parent -1; a parallel program has one region thread";
    return false;
  }
  if (!trace_records_check(trace, error)) return false;
  int64_t region = top[0]->id;

  TracedSums run;
  std::vector<Interval> chunks;
  std::set<int> cores;
  for (const TraceRecord& r : trace.records) {
    if (r.parent != region) continue;
    chunks.push_back({r.begin_ns, r.end_ns});
    if (!add_to(&run.chunk_cpu_ns, r.cpu_ns) || !add_to(&run.chunk_wall_ns, r.end_ns - r.begin_ns))
      return sums_overflow(error);
    for (int32_t core : {r.core_begin, r.core_end})
      if (core >= 0) cores.insert(core);
  }
  run.chunks = static_cast<int64_t>(chunks.size());

  if (chunks.empty()) {
    run.before_ns = wall;
  } else {
    std::sort(chunks.begin(), chunks.end(), [](const Interval& a, const Interval& b) { return a.begin < b.begin; });
    run.before_ns = chunks.front().begin - trace.launch_ns;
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
    return sums_overflow(error);
  total.cores.push_back(static_cast<int>(cores.size()));
  *sums = std::move(total);
  return true;
}

bool seq_run_add(const Trace& trace, int64_t iterations, SeqSums* sums, std::string* error) {
  std::vector<const TraceRecord*> top = top_records(trace);
  if (trace.records.size() != 1 || top.size() != 1) {
    *error = "the sequential program's trace has one record with parent -1, its main loop; this one has " +
             std::to_string(trace.records.size()) + " records, " + std::to_string(top.size()) + " with parent -1";
    return false;
  }
  if (!trace_records_check(trace, error)) return false;
  SeqSums total = *sums;
  total.rounds += 1;
  if (!add_to(&total.iterations, iterations) || !add_to(&total.loop_ns, top[0]->end_ns - top[0]->begin_ns))
    return sums_overflow(error);
  *sums = total;
  return true;
}

Explained explained_figures(const TracedSums& par, const SeqSums* seq) {
  Explained e;
  e.rounds = par.rounds;
  if (par.wall_ns <= 0) return e;
  double wall = static_cast<double>(par.wall_ns), cpu = static_cast<double>(par.chunk_cpu_ns);
  e.busy_cores = cpu / wall;
  e.has_work = seq && seq->loop_ns > 0 && seq->iterations > 0 && par.iterations > 0 && par.chunk_cpu_ns > 0;
  if (e.has_work) {
    double seq_per_iteration = static_cast<double>(seq->loop_ns) / static_cast<double>(seq->iterations);
    e.work_per_iteration = cpu / static_cast<double>(par.iterations) / seq_per_iteration;
    // = busy / work, taken from the sums directly: the sequential loop's time for as many
    // iterations over the wall time.
    e.speedup = seq_per_iteration * static_cast<double>(par.iterations) / wall;
  }
  e.before_share = static_cast<double>(par.before_ns) / wall;
  e.between_share = static_cast<double>(par.between_ns) / wall;
  e.after_share = static_cast<double>(par.after_ns) / wall;
  e.no_chunk_share = static_cast<double>(par.before_ns + par.between_ns + par.after_ns) / wall;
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
