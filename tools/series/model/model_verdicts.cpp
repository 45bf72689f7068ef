#include "model_verdicts.h"

#include "report_findings.h"
#include "verdict_reading.h"

namespace {

// Whether some cell's interval of that comparison is bounded.
bool bounded_in(const ReportModel& model, CellVerdict ModelCell::*comparison) {
  for (const ModelCell& cell : model.cells)
    if ((cell.*comparison).compared && (cell.*comparison).decided.low > 0) return true;
  return false;
}

int variant_index(const ReportModel& model, const StateModel& state, const char* name) {
  for (size_t v = 0; v < model.variants.size(); ++v)
    if (model.variants[v] == name && v < state.variant_present.size() && state.variant_present[v])
      return static_cast<int>(v);
  return -1;
}

struct Decided {
  std::vector<RatioCell> cells;
  std::vector<CellVerdict*> owners;  // where each one is kept
};

// tm2 against tm1 at every place of the pass; none unless both ran it.
void runtime_gather(ReportModel* model, const StateModel& state, const PassModel& pass, Decided* decided) {
  int tm1 = variant_index(*model, state, run_variant_tm1.name),
      tm2 = variant_index(*model, state, run_variant_tm2.name);
  if (tm1 < 0 || tm2 < 0 || pass.seq[tm1] < 0 || pass.seq[tm2] < 0) return;
  for (size_t slot = 0; slot < state.threads.size(); ++slot) {
    ModelCell& two = model->cells[static_cast<size_t>(pass.par[tm2][slot])];
    const ModelCell& one = model->cells[static_cast<size_t>(pass.par[tm1][slot])];
    RatioCell c;
    c.a = two.rates;
    c.b = one.rates;
    c.n = pass.n;
    c.in_rounds = true;  // run i of each driver is round i's: the rounds rule
    c.left_rounds = slot < state.slots_left.size() && state.slots_left[slot];
    two.runtime.other = pass.par[tm1][slot];
    decided->cells.push_back(c);
    decided->owners.push_back(&two.runtime);
  }
}

}  // namespace

void model_verdicts_decide(ReportModel* model) {
  Decided decided;
  if (model->in_series) {
    for (const PassModel& pass : model->shared.passes) runtime_gather(model, model->shared, pass, &decided);
    // Every private pass, beside a shared one or under its own heading.
    for (const PassModel& pass : model->priv.passes) runtime_gather(model, model->priv, pass, &decided);
  }
  // Now against the build before, run in the same rounds: each parallel cell of each variant
  // against its own, under the same bar as the rest.
  if (model->in_series && model->has_before)
    for (ModelCell& cell : model->cells) {
      if (cell.before.other < 0) continue;
      RatioCell c;
      c.a = cell.rates;
      c.b = model->before_cells[static_cast<size_t>(cell.before.other)].rates;
      c.n = cell.key.n;
      c.in_rounds = true;  // run i of each came in round i
      // A count leaves both builds' rounds together.
      const StateModel& state = cell.key.state == state_private ? model->priv : model->shared;
      c.left_rounds = cell.slot < state.slots_left.size() && state.slots_left[cell.slot];
      decided.cells.push_back(c);
      decided.owners.push_back(&cell.before);
    }
  if (model->has_baseline)
    for (ModelCell& cell : model->cells) {
      if (cell.baseline.other < 0) continue;
      RatioCell c;
      c.a = cell.rates;
      c.b = model->baseline_cells[static_cast<size_t>(cell.baseline.other)].rates;
      c.n = cell.key.n;
      c.min_change_percent = baseline_min_change_percent;
      c.b_fixed = true;
      decided.cells.push_back(c);
      decided.owners.push_back(&cell.baseline);
    }
  model->family = ratios_decide(decided.cells, model->plan, model->shared.runs);
  for (size_t i = 0; i < decided.owners.size(); ++i) {
    decided.owners[i]->compared = true;
    decided.owners[i]->decided = decided.cells[i];
  }
  // Each verdict read once, from the cells' figures, under what its part of the report bounds.
  // Where no interval of the report is bounded its lines give the ratios alone; against the
  // baseline, and now against before, only where one of theirs is.
  model->verdicts = model->family.bounded > 0;
  model->baseline_verdicts =
      model->verdicts && bounded_in(*model, &ModelCell::baseline) && !model->baseline_other_machine;
  model->before_verdicts = model->verdicts && bounded_in(*model, &ModelCell::before);
  const bool verdicts = model->verdicts, against = model->baseline_verdicts;
  for (ModelCell& cell : model->cells) {
    if (cell.runtime.compared) {
      const ModelCell& tm1 = model->cells[static_cast<size_t>(cell.runtime.other)];
      cell.runtime.reading = verdict_reading(cell.runtime.decided, cell.figures, tm1.figures, verdicts);
      cell.runtime.reason = runtime_reason_decide(*model, cell);
    }
    if (cell.baseline.compared) {
      const ModelCell& before = model->baseline_cells[static_cast<size_t>(cell.baseline.other)];
      cell.baseline.reading = verdict_reading(cell.baseline.decided, cell.figures, before.figures, against);
    }
    if (cell.before.compared) {
      const ModelCell& before = model->before_cells[static_cast<size_t>(cell.before.other)];
      cell.before.reading = verdict_reading(cell.before.decided, cell.figures, before.figures, model->before_verdicts);
    }
  }
  model->findings = report_findings(*model);
}
