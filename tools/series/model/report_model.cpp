/*
 * Builds the model from the input and gives the lookups the outputs use on it. state_build appends
 * a state's cells to one flat list and records their places in that state's passes as indices,
 * with -1 for no cell; indices stay good while the list grows, where pointers would not.
 * report_model_build then works in a fixed order: all cells first, then their numbering, then what
 * is looked up by key, such as traces, baseline and the build before. The lookups return pointers
 * into the model, which must stay in place and unchanged while they are used.
 */
#include "report_model.h"

#include <algorithm>

#include "ceiling_cells.h"
#include "line_transfers_build.h"
#include "plan_steps.h"
#include "traced_cells.h"

namespace {

// The cells of one state's series, pass by pass, variant by variant, the sequential run first,
// added to cells.
void state_build(const StateInput& input, const char* name, std::vector<ModelCell>* cells, StateModel* state) {
  const Series& series = input.series;
  state->name = name;
  state->present = true;
  state->runs = series.runs;
  state->shuffled = series.shuffled;
  state->slots_left = series.slots_left;
  state->dir = input.dir;
  state->iterations = series.iterations;
  state->thread_list = series.thread_list;
  state->threads = series.threads;
  state->slots = pass_slots(series.threads);
  // A variant counts as present when the series holds runs of it, even if a single pass lacks its
  // results.
  for (const SeriesVariant& v : series.variants) state->variant_present.push_back(!v.runs.empty());
  const size_t variants = series.variants.size();
  for (size_t p = 0; p < input.passes.size(); ++p) {
    const SeriesPass& pass = input.passes[p];
    PassModel pm;
    pm.n = pass.n;
    // Every place starts as -1, and a variant skipped below keeps that value in this pass.
    pm.seq.assign(variants, -1);
    pm.par.assign(variants, std::vector<int>(series.threads.size(), -1));
    for (size_t v = 0; v < variants; ++v) {
      const VariantPass& vp = pass.variants[v];
      if (!vp.has) continue;
      // One object serves the sequential cell and then each parallel cell of the variant. Variant,
      // state, n and pass carry over between the copies, so a field that differs by slot must be
      // set again inside the slot loop.
      ModelCell cell;
      cell.key.variant = series.variants[v].name;
      cell.key.state = name;
      cell.key.n = pass.n;
      cell.key.seq = true;
      cell.pass = p;
      cell.rates = vp.seq;
      cell.figures = cell_figures(cell.rates, pass.n);
      // Saved now, because the slot loop overwrites the figures of this same object.
      const double seq_median = cell.figures.median;
      // The index is the list's size before the push. The list may already hold another state's
      // cells, so it is not a position within this state.
      pm.seq[v] = static_cast<int>(cells->size());
      cells->push_back(cell);
      cell.key.seq = false;
      for (size_t slot = 0; slot < series.threads.size(); ++slot) {
        cell.key.threads = series.threads[slot];
        cell.slot = slot;
        cell.rates = vp.par[slot];
        cell.figures = cell_figures(cell.rates, pass.n);
        cell.seq_median = seq_median;
        // The medians are rates, so more is faster: 4000 against 1000 gives a speedup of 4, and on
        // 8 threads an efficiency of 0.5. If either median is missing, both stay 0, which later
        // code reads as no speedup.
        cell.speedup = cell.figures.median > 0 && seq_median > 0 ? cell.figures.median / seq_median : 0;
        cell.efficiency =
            cell.speedup > 0 && cell.key.threads > 0 ? cell.figures.median / cell.seq_median / cell.key.threads : 0;
        pm.par[v][slot] = static_cast<int>(cells->size());
        cells->push_back(cell);
      }
    }
    state->passes.push_back(pm);
  }
}

// The pointers lead into the vector itself, so number the cells only after state_build has added
// the last of them.
void cells_number(std::vector<ModelCell>* cells) {
  std::vector<CellKey*> keys;
  for (ModelCell& cell : *cells) keys.push_back(&cell.key);
  cell_keys_number(keys);
}

// Gives every parallel cell that was traced its figures.
void cells_explain(const TracedSet& set, std::vector<ModelCell>* cells) {
  for (ModelCell& cell : *cells) {
    // Sequential cells take no traced figures of their own; the rounds and waiting share of the
    // sequential traces are kept on the parallel cells they belong to.
    if (cell.key.seq) continue;
    const TracedCell* traced =
        traced_find(set, cell.key.state, cell.key.variant, cell.key.n, cell.key.threads, cell.key.occurrence);
    cell.traced = traced != nullptr;
    if (!traced) continue;
    cell.explained = traced->figures;
    cell.seq_rounds = traced->seq_rounds;
    cell.seq_waiting_share = traced->seq_waiting_share;
  }
}

// The sequential program's median run time in the pass with the fewest iterations above 0,
// over every variant's runs, against which the start-up is read.
void startup_build(const ReportModel& model, int32_t* n, double* run_ms) {
  const PassModel* shortest = nullptr;
  for (const PassModel& pass : model.shared.passes)
    if (pass.n > 0 && (!shortest || pass.n < shortest->n)) shortest = &pass;
  if (!shortest) return;
  *n = shortest->n;
  // The rates of all variants go into one pool and the median is taken over that, not over the
  // variants' medians, so a variant with more runs weighs more.
  std::vector<int64_t> seq;
  for (int cell : shortest->seq)
    if (cell >= 0)
      for (int64_t rate : model.cells[static_cast<size_t>(cell)].figures.measured) seq.push_back(rate);
  // Rates are iterations per second: 1,000,000 iterations at 500,000,000 a second make 2 ms.
  // Without a rate above 0, run_ms is left as it was, and the caller tests it before dividing.
  double rate = stats_median(seq);
  if (rate > 0) *run_ms = shortest->n / rate * 1e3;
}

// Reads the model's own machine, so that must be set first. The baseline comes as single cells,
// not as a series, so these cells get rates and figures but no pass, slot or speedup here.
void baseline_build(const BaselineInput& baseline, ReportModel* model) {
  model->has_baseline = true;
  model->baseline_path = baseline.path;
  model->baseline_machine = baseline.machine;
  model->baseline_date = baseline.date;
  model->baseline_has_machine = baseline.has_machine;
  model->baseline_series_machine = baseline.series_machine;
  // Compared by machine only where both series kept theirs.
  model->baseline_other_machine =
      model->has_machine && baseline.has_machine && !machine_same(model->series_machine, baseline.series_machine);
  model->baseline_runs = baseline.runs;
  for (const BaselineCell& read : baseline.cells) {
    ModelCell cell;
    cell.key = read.key;
    cell.rates = read.rates;
    cell.figures = cell_figures(cell.rates, cell.key.n);
    cell.traced = read.has_explained;
    cell.explained = read.explained;
    model->baseline_cells.push_back(cell);
  }
  // Done last, because the index is made from the complete list of baseline cells.
  model_baseline_match(model);
}

// The build before's cells, each parallel cell of ours matched with its own by key.
void before_build(const ReportInput& input, ReportModel* model) {
  model->has_before = true;
  model->before_dir = input.before.dir;
  // The same builder as for our own cells, but with a list of its own: the indices in
  // before_shared and before_priv lead into before_cells, not into cells.
  state_build(input.before, state_shared, &model->before_cells, &model->before_shared);
  model->before_priv.name = state_private;
  if (input.before_priv.present)
    state_build(input.before_priv, state_private, &model->before_cells, &model->before_priv);
  cells_number(&model->before_cells);
  std::vector<const CellKey*> keys;
  for (const ModelCell& cell : model->before_cells) keys.push_back(&cell.key);
  const CellIndex index = cell_index_make(keys);
  for (ModelCell& cell : model->cells)
    if (!cell.key.seq) cell.before.other = cell_index_find(index, cell.key);
}

}  // namespace

void model_baseline_match(ReportModel* model) {
  std::vector<const CellKey*> keys;
  for (const ModelCell& cell : model->baseline_cells) keys.push_back(&cell.key);
  const CellIndex index = cell_index_make(keys);
  // Sequential cells are matched here too, unlike in before_build, which matches only the parallel
  // ones.
  for (ModelCell& cell : model->cells) cell.baseline.other = cell_index_find(index, cell.key);
}

ReportModel report_model_build(const ReportInput& input) {
  ReportModel model;
  model.run_dir = input.run_dir;
  model.machine = input.machine;
  model.has_machine = input.has_machine;
  model.series_machine = input.series_machine;
  model.date = input.date;
  model.in_series = input.in_series;
  // The names come from the shared series alone, yet the private passes are read with the same
  // variant positions, so both series must list their variants in the same order.
  for (const SeriesVariant& v : input.shared.series.variants) model.variants.push_back(v.name);
  state_build(input.shared, state_shared, &model.cells, &model.shared);
  model.priv.name = state_private;
  if (input.priv.present) {
    state_build(input.priv, state_private, &model.cells, &model.priv);
    model.private_beside =
        model.priv.iterations == model.shared.iterations && model.priv.thread_list == model.shared.thread_list;
  }
  // Must come after both states are built and before the traces are attached, since the trace
  // lookup uses the whole key, occurrence included.
  cells_number(&model.cells);
  cells_explain(traced_cells(input.traces), &model.cells);
  for (const ModelCell& cell : model.cells) model.private_traced |= cell.traced && cell.key.state == state_private;
  for (const TraceName& name : input.traces_left_out) model.traces_left_out[name.n].push_back(name);
  if (input.ceiling.present) ceiling_cells_attach(input.ceiling, &model);
  model.has_startup = input.has_startup;
  model.startup = input.startup;
  startup_build(model, &model.startup_n, &model.startup_run_ms);
  if (model.startup_run_ms > 0) model.startup_percent = 100 * model.startup.seq_ms / model.startup_run_ms;
  if (input.has_baseline) baseline_build(input.baseline, &model);
  if (input.before.present) before_build(input, &model);
  model.plan = input.has_plan ? input.plan : plan_single(model.shared.runs);
  // A negative margin means none was given; 0 is a real value and replaces the plan's margin.
  if (input.margin_percent >= 0) model.plan.margin_percent = input.margin_percent;
  // Comes last because it takes the model as well as the input, and so sees the cells, the
  // ceilings and the plan already filled in.
  model.transfers = line_transfers_build(input, model);
  return model;
}

// A null pass, a variant or slot out of range and a place holding -1 all give nullptr, so callers
// need no checks of their own. For the sequential run the slot is ignored.
const ModelCell* pass_cell(const ReportModel& model, const PassModel* pass, size_t variant, bool seq, size_t slot) {
  if (!pass || variant >= pass->seq.size()) return nullptr;
  int at = seq ? pass->seq[variant] : slot < pass->par[variant].size() ? pass->par[variant][slot] : -1;
  return at < 0 ? nullptr : &model.cells[static_cast<size_t>(at)];
}

// Pass only the model's shared or priv state: the passes of the build before hold indices into
// before_cells, which would pick unrelated cells here.
const ModelCell* model_cell(const ReportModel& model, const StateModel& state, size_t pass, size_t variant, bool seq,
                            size_t slot) {
  if (!state.present || pass >= state.passes.size()) return nullptr;
  return pass_cell(model, &state.passes[pass], variant, seq, slot);
}

// Equal lists are not enough, since either series may lack a pass; the iteration counts at this
// place must agree as well.
const PassModel* private_pass_beside(const ReportModel& model, size_t p) {
  if (!model.priv.present || !model.private_beside || p >= model.priv.passes.size() ||
      p >= model.shared.passes.size() || model.priv.passes[p].n != model.shared.passes[p].n)
    return nullptr;
  return &model.priv.passes[p];
}

// The view's pass index is not checked here. The second side may hold a null pass, which pass_cell
// accepts.
std::vector<PassSide> pass_view_sides(const ReportModel& model, const PassView& view) {
  std::vector<PassSide> sides = {{view.state, &view.state->passes[view.pass]}};
  if (view.with_private) sides.push_back({&model.priv, view.beside});
  return sides;
}

std::vector<PassView> model_pass_views(const ReportModel& model) {
  std::vector<PassView> views;
  // Marks the private passes already placed beside a shared one, so that the loop at the end adds
  // just the rest and no pass appears twice.
  std::vector<bool> shown(model.priv.passes.size(), false);
  for (size_t p = 0; p < model.shared.passes.size(); ++p) {
    PassView view;
    view.state = &model.shared;
    view.pass = p;
    view.with_private = model.priv.present && model.private_beside;
    view.beside = private_pass_beside(model, p);
    if (view.beside) shown[p] = true;
    views.push_back(view);
  }
  for (size_t p = 0; p < model.priv.passes.size(); ++p)
    if (!shown[p]) views.push_back({&model.priv, p, false, nullptr});
  return views;
}

// For the list 4, 0, 2, 4 the listed slots are 0, 2, 3, each_count keeps 0 and 2, and by_threads
// is 2, 0, 3. The entries are positions in the list, not thread counts, and the stable sort keeps
// repeats in list order.
PassSlots pass_slots(const std::vector<int32_t>& threads) {
  PassSlots slots;
  for (size_t slot = 0; slot < threads.size(); ++slot)
    if (threads[slot] > 0) slots.listed.push_back(slot);
  for (size_t slot : slots.listed)
    if (std::find_if(slots.each_count.begin(), slots.each_count.end(),
                     [&](size_t seen) { return threads[seen] == threads[slot]; }) == slots.each_count.end())
      slots.each_count.push_back(slot);
  slots.by_threads = slots.listed;
  std::stable_sort(slots.by_threads.begin(), slots.by_threads.end(),
                   [&](size_t a, size_t b) { return threads[a] < threads[b]; });
  return slots;
}
