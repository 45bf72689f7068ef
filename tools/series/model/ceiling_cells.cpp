#include "ceiling_cells.h"

#include <algorithm>

#include "cell_figures.h"

namespace {

// Every round's rate for the pass of n at this many processes; none when no round measured it.
std::vector<int64_t> ceiling_rates(const CeilingInput& ceiling, int32_t n, int32_t threads) {
  std::vector<int64_t> rates;
  for (const CeilingRound& round : ceiling.rounds)
    for (const CeilingLine& line : round.lines)
      if (line.n == n && line.threads == threads) rates.push_back(line.rate);
  return rates;
}

// The median of the pass's private sequential runs, both drivers' together: the base of the
// one ceiling line drawn for both runtimes.
double pooled_seq_median(const ReportModel& model, const PassModel& pass) {
  std::vector<int64_t> seq;
  for (int at : pass.seq)
    if (at >= 0)
      for (int64_t rate : model.cells[static_cast<size_t>(at)].figures.measured) seq.push_back(rate);
  return stats_median(seq);
}

}  // namespace

void ceiling_cells_attach(const CeilingInput& ceiling, ReportModel* model) {
  const StateModel& state = model->priv;
  model->ceiling_rounds = static_cast<int>(ceiling.rounds.size());
  model->ceiling_cores = ceiling.cores;
  model->ceiling_dir = ceiling.dir;
  for (const PassModel& pass : state.passes) {
    const double seq_median = pooled_seq_median(*model, pass);
    for (size_t slot = 0; slot < state.threads.size(); ++slot) {
      const int32_t threads = state.threads[slot];
      if (threads < 1) continue;
      CellCeiling found;
      found.threads = std::min(threads, static_cast<int32_t>(ceiling.cores));
      found.rates = ceiling_rates(ceiling, pass.n, found.threads);
      if (found.rates.empty()) continue;
      found.has = true;
      found.figures = cell_figures(found.rates, pass.n);
      const double median = found.figures.median;
      if (median > 0 && seq_median > 0) found.both_speedup = median / seq_median;
      for (const std::vector<int>& variant : pass.par) {
        if (slot >= variant.size() || variant[slot] < 0) continue;
        ModelCell& cell = model->cells[static_cast<size_t>(variant[slot])];
        cell.ceiling = found;
        // Over the cell's own sequential runs, as its speedup is: the two divide to its share.
        if (median > 0 && cell.seq_median > 0) cell.ceiling.speedup = median / cell.seq_median;
        if (median > 0 && cell.figures.median > 0) cell.ceiling.share = cell.figures.median / median;
        model->has_ceiling = true;
      }
    }
  }
}
