#include "line_transfers_build.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chunks_together.h"
#include "run_names.h"
#include "series_files.h"
#include "series_stats.h"
#include "time_explained.h"

namespace {

bool measured(bool has, const TransferMatrix& matrix) { return has && matrix.unmeasured.empty(); }

// The mean of the two where both measured the same CPUs; else the one measured (before first).
TransferMatrix matrix_used(const TransfersInput& in, bool* before, bool* after) {
  *before = measured(in.has_before, in.before);
  *after = measured(in.has_after, in.after);
  if (*before && *after && in.before.cpus != in.after.cpus) *after = false;
  if (!*before) return in.after;
  TransferMatrix used = in.before;
  if (!*after) return used;
  for (size_t from = 0; from < used.cpus.size(); ++from)
    for (size_t to = 0; to < used.cpus.size(); ++to)
      used.ns[from][to] = (in.before.ns[from][to] + in.after.ns[from][to]) / 2;
  return used;
}

std::vector<double> off_diagonal(const TransferMatrix& matrix) {
  std::vector<double> all;
  for (size_t from = 0; from < matrix.cpus.size(); ++from)
    for (size_t to = 0; to < matrix.cpus.size(); ++to)
      if (from != to) all.push_back(matrix.ns[from][to]);
  return all;
}

// The widest step between neighbouring times, when it is wide enough to make two groups: the
// geometric mean of its two sides; else 0. Each side holds a few pairs at least: one pair timed
// while a busy machine took its core (773 ns against 225 at most) is no group of its own.
double group_split_ns(std::vector<double> all) {
  std::sort(all.begin(), all.end());
  const size_t least = std::max<size_t>(transfer_group_least, (all.size() + 99) / 100);
  double split = 0, widest = transfer_group_ratio;
  for (size_t i = least; i + least <= all.size(); ++i)
    if (all[i] / all[i - 1] >= widest) {
      widest = all[i] / all[i - 1];
      split = std::sqrt(all[i] * all[i - 1]);
    }
  return split;
}

void matrix_figures(const TransfersInput& in, LineTransfers* out) {
  out->matrix = matrix_used(in, &out->before, &out->after);
  std::vector<double> all = off_diagonal(out->matrix);
  out->pairs = all.size();
  std::vector<double> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  out->least_ns = sorted.front();
  out->most_ns = sorted.back();
  out->median_ns = stats_median(sorted);
  out->fast_below_ns = group_split_ns(all);
  if (out->fast_below_ns <= 0) return;
  for (double ns : all) out->fast_pairs += ns < out->fast_below_ns ? 1 : 0;
  if (!out->after || !out->before) return;
  std::vector<double> before = off_diagonal(in.before), after = off_diagonal(in.after);
  for (size_t i = 0; i < before.size(); ++i)
    out->changed_pairs += (before[i] < out->fast_below_ns) != (after[i] < out->fast_below_ns) ? 1 : 0;
}

// The sequential loop's CPU time per iteration in the shared state's pass of n, 0 when not traced.
double seq_ns_of(const std::vector<TracedRunInput>& traces, int32_t n) {
  SeqSums sums;
  for (const TracedRunInput& run : traces)
    if (run.name.state == state_shared && run.name.program == sequential_name && run.name.n == n)
      seq_run_add(run.trace, run.iterations, &sums);
  return sums.iterations > 0 ? static_cast<double>(sums.loop_cpu_ns) / static_cast<double>(sums.iterations) : 0;
}

bool of_cell(const TraceName& name, const CellKey& key) {
  return name.state == key.state && name.program == key.variant && name.n == key.n && name.threads == key.threads &&
         name.occurrence == key.occurrence;
}

// Lines that do not move at least once an iteration explain nothing; one pair explains the rest
// at 2 threads, and past it the iterations queue on the lines when the machine as a whole
// completes one in about a transfer's time.
TransferRegime regime_of(const CellTransfers& cell, bool on_one_pair) {
  if (cell.transfers < transfer_least) return TRANSFER_REGIME_NEITHER;
  if (on_one_pair) return TRANSFER_REGIME_PAIR;
  if (cell.against <= transfer_serialised_factor && cell.against >= 1 / transfer_serialised_factor)
    return TRANSFER_REGIME_SERIALISED;
  return TRANSFER_REGIME_NEITHER;
}

// The one-way time of a run's cores: its own pair measured right after it where that holds
// them, else the matrix's.
void run_latency(const ReportInput& input, const TracedRunInput& run, const TransferMatrix& matrix, PairRun* pair) {
  pair->latency_ns = cores_latency_ns(matrix, pair->cores);
  auto own = input.transfers.pairs.find(series_trace_name(run.name));
  if (own == input.transfers.pairs.end() || !own->second.unmeasured.empty()) return;
  const double right_after = cores_latency_ns(own->second, pair->cores);
  if (right_after <= 0) return;
  pair->latency_ns = right_after;
  pair->right_after = true;
}

// One cell's figures, and its runs on one pair when it has 2 threads. At 2 threads only the
// runs whose chunks ran at once count: what the others cost depends on how long their chunks
// took turns, which their traces do not tell.
void cell_figures_make(const ReportInput& input, const ModelCell& cell, size_t index, LineTransfers* out) {
  CellTransfers& figures = out->cells[index];
  const Explained& e = cell.explained;
  if (cell.key.state != state_shared || cell.key.seq || cell.key.threads < 2 || !cell.traced || !e.has_work ||
      e.busy_cores <= 0)
    return;
  figures.seq_ns = seq_ns_of(input.traces, cell.key.n);
  if (figures.seq_ns <= 0) return;
  const bool two = cell.key.threads == 2;
  double latency_sum = 0, apart_latency_sum = 0;
  size_t apart_timed = 0;
  TracedSums used, apart;
  bool on_one_pair = true;
  for (const TracedRunInput& run : input.traces) {
    if (!of_cell(run.name, cell.key)) continue;
    PairRun pair;
    pair.cell = index;
    pair.round = run.name.round;
    pair.cores = trace_chunk_cores(run.trace);
    run_latency(input, run, out->matrix, &pair);
    // Two chunks on one core took turns on it: apart, with no pair to time.
    const bool one_core = two && pair.cores.size() == 1;
    if (pair.latency_ns <= 0 && !one_core) continue;
    pair.together = two && !one_core ? chunks_together_share(run.trace) : 0;
    pair.apart = two && pair.together < transfer_together_least;
    TracedSums& into = pair.apart ? apart : used;
    const int64_t cpu_before = into.chunk_cpu_ns;
    if (run.iterations <= 0 || !traced_run_add(run.trace, run.iterations, &into)) continue;
    ++figures.runs;
    if (pair.apart) {
      ++figures.apart;
      apart_latency_sum += pair.latency_ns;
      apart_timed += pair.latency_ns > 0 ? 1 : 0;
    } else {
      latency_sum += pair.latency_ns;
      on_one_pair &= pair.cores.size() == 2;
    }
    if (!two) continue;
    pair.work =
        static_cast<double>(into.chunk_cpu_ns - cpu_before) / static_cast<double>(run.iterations) / figures.seq_ns;
    pair.transfers = pair.latency_ns > 0 ? (pair.work - 1) * figures.seq_ns / pair.latency_ns : 0;
    pair.fast = pair.latency_ns > 0 && pair.latency_ns < out->fast_below_ns;
    out->pair_runs.push_back(pair);
  }
  if (figures.runs == 0) return;
  figures.has = true;
  if (used.iterations == 0) {
    figures.regime = TRANSFER_REGIME_APART;
    figures.latency_ns = apart_timed > 0 ? apart_latency_sum / static_cast<double>(apart_timed) : 0;
    figures.work = static_cast<double>(apart.chunk_cpu_ns) / static_cast<double>(apart.iterations) / figures.seq_ns;
    return;
  }
  figures.latency_ns = latency_sum / static_cast<double>(figures.runs - figures.apart);
  figures.work = static_cast<double>(used.chunk_cpu_ns) / static_cast<double>(used.iterations) / figures.seq_ns;
  figures.transfers = (figures.work - 1) * figures.seq_ns / figures.latency_ns;
  figures.machine_ns = static_cast<double>(used.wall_ns) / static_cast<double>(used.iterations);
  figures.against = figures.machine_ns / figures.latency_ns;
  figures.regime = regime_of(figures, on_one_pair);
}

// Each pair run that ran at once predicted from the others that did, on pairs of its kind
// where there are any: their median transfers per iteration at its own one-way time, so that no
// run predicts itself, for the share of its CPU time its chunks ran at once. Even the share that
// passes transfer_together_least matters: at 99.3% a slow pair's 42 sequential iterations an
// iteration fall to 33. A fast pair moves fewer lines an iteration than a slow one (3 to 4
// against 5 to 6 here), so a median of both kinds misses the fast runs by a third.
void pair_runs_predict(LineTransfers* out) {
  for (PairRun& run : out->pair_runs) {
    if (run.apart || run.work <= 0) continue;
    std::vector<double> same, any;
    for (const PairRun& other : out->pair_runs) {
      if (&other == &run || other.apart) continue;
      any.push_back(other.transfers);
      if (other.fast == run.fast) same.push_back(other.transfers);
    }
    if (any.empty()) continue;
    run.from_own_kind = !same.empty();
    std::vector<double>& others = run.from_own_kind ? same : any;
    std::sort(others.begin(), others.end());
    const double seq_ns = out->cells[run.cell].seq_ns;
    // What the pair costs an iteration run at once; the share run alone costs one sequential
    // iteration an iteration.
    const double at_once = 1 + stats_median(others) * run.latency_ns / seq_ns;
    run.predicted = true;
    run.predicted_work = 1 / (run.together / at_once + (1 - run.together));
    run.off = run.predicted_work / run.work - 1;
    ++out->predicted_runs;
    out->predicted_within += std::fabs(run.off) <= transfer_prediction_margin ? 1 : 0;
  }
}

void group_take(const PairRun& run, PairGroup* group) {
  group->least_work = group->runs == 0 ? run.work : std::min(group->least_work, run.work);
  group->most_work = group->runs == 0 ? run.work : std::max(group->most_work, run.work);
  ++group->runs;
}

}  // namespace

double cores_latency_ns(const TransferMatrix& matrix, const std::vector<int>& cores) {
  std::vector<size_t> at;
  for (int core : cores) {
    auto found = std::find(matrix.cpus.begin(), matrix.cpus.end(), core);
    if (found != matrix.cpus.end()) at.push_back(static_cast<size_t>(found - matrix.cpus.begin()));
  }
  double sum = 0;
  int pairs = 0;
  for (size_t from : at)
    for (size_t to : at)
      if (from != to) {
        sum += matrix.ns[from][to];
        ++pairs;
      }
  return pairs > 0 ? sum / pairs : 0;
}

LineTransfers line_transfers_build(const ReportInput& input, const ReportModel& model) {
  LineTransfers out;
  const TransfersInput& in = input.transfers;
  out.present = in.has_before || in.has_after;
  if (!out.present) return out;
  out.measured = measured(in.has_before, in.before) || measured(in.has_after, in.after);
  if (!out.measured) {
    out.unmeasured = in.has_before ? in.before.unmeasured : in.after.unmeasured;
    return out;
  }
  matrix_figures(in, &out);
  out.cells.resize(model.cells.size());
  for (size_t i = 0; i < model.cells.size(); ++i) cell_figures_make(input, model.cells[i], i, &out);
  pair_runs_predict(&out);
  for (const PairRun& run : out.pair_runs)
    group_take(run, run.apart ? &out.apart_runs : run.fast ? &out.fast_runs : &out.slow_runs);
  return out;
}
