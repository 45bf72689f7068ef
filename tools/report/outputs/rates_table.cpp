#include "rates_table.h"

#include "cell_text.h"
#include "markdown_row.h"

namespace {

// The three columns of one variant in one row: rate, speedup, efficiency; "-" without a cell.
void variant_columns(const ModelCell* cell, std::vector<std::string>* row, bool* noisy) {
  if (!cell) {
    row->insert(row->end(), {"-", "-", "-"});
    return;
  }
  row->push_back(cell_text(*cell, noisy));
  row->push_back(cell->key.seq ? "-" : speedup_text(*cell));
  row->push_back(cell->key.seq ? "-" : efficiency_text(*cell));
}

bool present(const StateModel& state, size_t v) { return v < state.variant_present.size() && state.variant_present[v]; }

const ModelCell* cell_at(const ReportModel& model, const PassModel* pass, size_t v, bool seq, size_t slot) {
  if (!pass) return nullptr;
  int at = seq ? pass->seq[v] : slot < pass->par[v].size() ? pass->par[v][slot] : -1;
  return at >= 0 ? &model.cells[static_cast<size_t>(at)] : nullptr;
}

}  // namespace

std::string rates_table(const ReportModel& model, const PassView& view, RatesNotes* notes) {
  bool* noisy = &notes->noisy;
  const StateModel& state = *view.state;
  const PassModel& pass = state.passes[view.pass];
  const bool with_private = view.with_private;
  std::string out = "## " + std::to_string(pass.n) + " iterations";
  if (state.name != state_shared) out += ", " + state.name + " state";
  out += "\n\n";

  struct Side {
    const StateModel* state;
    const PassModel* pass;
  };
  std::vector<Side> sides = {{&state, &pass}};
  if (with_private) sides.push_back({&model.priv, view.beside});
  std::vector<size_t> shown;
  for (size_t v = 0; v < model.variants.size(); ++v)
    for (const Side& side : sides)
      if (present(*side.state, v)) {
        shown.push_back(v);
        break;
      }
  bool with_ceiling = false;
  for (const Side& side : sides)
    for (size_t v : shown)
      for (size_t slot = 0; slot < state.threads.size(); ++slot)
        if (const ModelCell* cell = cell_at(model, side.pass, v, false, slot)) with_ceiling |= cell->ceiling.has;

  std::vector<std::string> header = {"Threads"};
  std::vector<std::string> align = {"---:"};
  if (with_private) {
    header.push_back("State");
    align.push_back("---");
  }
  for (size_t v : shown)
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"}) {
      header.push_back(model.variants[v] + what);
      align.push_back("---:");
    }
  notes->ceiling = with_ceiling;
  if (with_ceiling)
    for (size_t v : shown)
      for (const char* what : {" ceiling", " / ceiling"}) {
        header.push_back(model.variants[v] + what);
        align.push_back("---:");
      }
  markdown_row(&out, header);
  markdown_row(&out, align);

  auto row_of = [&](const std::string& first, const Side& side, bool seq, size_t slot) {
    std::vector<std::string> row = {first};
    if (with_private) row.push_back(side.state->name);
    for (size_t v : shown) variant_columns(cell_at(model, side.pass, v, seq, slot), &row, noisy);
    if (with_ceiling)
      for (size_t v : shown) {
        const ModelCell* cell = cell_at(model, side.pass, v, seq, slot);
        const bool has = cell && cell->ceiling.has;
        row.push_back(has ? ceiling_speedup_text(cell->ceiling, noisy) : "-");
        row.push_back(has ? ceiling_share_text(cell->ceiling) : "-");
        if (has && cell->ceiling.threads < cell->key.threads) notes->past_cores = true;
      }
    markdown_row(&out, row);
  };
  for (const Side& side : sides) row_of("seq", side, true, 0);
  for (size_t slot = 0; slot < state.threads.size(); ++slot)
    for (const Side& side : sides) row_of(std::to_string(state.threads[slot]), side, false, slot);
  return out;
}
