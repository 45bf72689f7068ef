#include "deciding_time.h"

#include <algorithm>

namespace {

// A run of n iterations at rate, in seconds; 0 for a rate of 0.
double run_seconds(int32_t n, double rate) { return rate > 0 ? static_cast<double>(n) / rate : 0; }

double startup_seconds(const ReportModel& model, const std::string& variant, bool seq) {
  if (!model.has_startup) return 0;
  if (seq) return model.startup.seq_ms / 1000;
  return (variant == run_variant_tm1.name ? model.startup.tm1_ms : model.startup.tm2_ms) / 1000;
}

double cell_seconds(const ReportModel& model, const ModelCell& cell) {
  return run_seconds(cell.key.n, cell.figures.median) + startup_seconds(model, cell.key.variant, cell.key.seq);
}

}  // namespace

double deciding_seconds(const ReportModel& model, int rounds) {
  double round = 0;
  bool state_open[2] = {false, false};  // shared, private
  for (const ModelCell& cell : model.cells) {
    if (!cell.runtime.compared || cell.runtime.decided.answer != ANSWER_OPEN) continue;
    round += cell_seconds(model, cell) + cell_seconds(model, model.cells[static_cast<size_t>(cell.runtime.other)]);
    state_open[cell.key.state == state_shared ? 0 : 1] = true;
  }
  // The sequential runs stay in every run of a driver whose state still has open cells.
  for (const ModelCell& cell : model.cells)
    if (cell.key.seq && state_open[cell.key.state == state_shared ? 0 : 1] &&
        (cell.key.variant == run_variant_tm1.name || cell.key.variant == run_variant_tm2.name))
      round += cell_seconds(model, cell);
  return static_cast<double>(rounds) * round;
}
