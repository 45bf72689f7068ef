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

}  // namespace

TextTable rates_grid(const ReportModel& model, size_t p, bool* noisy) {
  const StateModel& shared = model.shared;
  const bool with_private = model.priv.present;
  std::vector<size_t> shown;
  for (size_t v = 0; v < model.variants.size(); ++v)
    if (present(shared, v) || (with_private && present(model.priv, v))) shown.push_back(v);

  TextTable table;
  table_column(&table, "Threads", false);
  if (with_private) table_column(&table, "State", true);
  for (size_t v : shown)
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"})
      table_column(&table, model.variants[v] + what, false);

  struct Side {
    const StateModel* state;
    const PassModel* pass;
  };
  std::vector<Side> sides = {{&shared, &shared.passes[p]}};
  if (with_private) sides.push_back({&model.priv, private_pass_beside(model, p)});
  auto row_of = [&](const std::string& first, const Side& side, bool seq, size_t slot) {
    std::vector<std::string> row = {first};
    if (with_private) row.push_back(side.state->name);
    for (size_t v : shown) {
      const ModelCell* cell = nullptr;
      if (side.pass) {
        int at = seq ? side.pass->seq[v] : slot < side.pass->par[v].size() ? side.pass->par[v][slot] : -1;
        if (at >= 0) cell = &model.cells[static_cast<size_t>(at)];
      }
      variant_columns(cell, &row, noisy);
    }
    table.rows.push_back(row);
  };
  for (const Side& side : sides) row_of("seq", side, true, 0);
  for (size_t slot = 0; slot < shared.threads.size(); ++slot)
    for (const Side& side : sides) row_of(std::to_string(shared.threads[slot]), side, false, slot);
  return table;
}

std::string rates_table(const ReportModel& model, size_t p, bool* noisy) {
  return "## " + pass_heading(model, p) + "\n\n" + markdown_table(rates_grid(model, p, noisy));
}

std::string pass_heading(const ReportModel& model, size_t p) {
  return std::to_string(model.shared.passes[p].n) + " iterations";
}
