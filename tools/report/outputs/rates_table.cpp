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

std::vector<size_t> rates_shown(const ReportModel& model) {
  std::vector<size_t> shown;
  for (size_t v = 0; v < model.variants.size(); ++v)
    if (present(model.shared, v) || (model.priv.present && present(model.priv, v))) shown.push_back(v);
  return shown;
}

std::vector<RateRow> rate_rows(const ReportModel& model, size_t p) {
  const StateModel& shared = model.shared;
  struct Side {
    const StateModel* state;
    const PassModel* pass;
  };
  std::vector<Side> sides = {{&shared, &shared.passes[p]}};
  if (model.priv.present) sides.push_back({&model.priv, private_pass_beside(model, p)});
  const std::vector<size_t> shown = rates_shown(model);
  std::vector<RateRow> rows;
  auto row_of = [&](const std::string& first, const Side& side, bool seq, size_t slot) {
    RateRow row{first, side.state, {}};
    for (size_t v : shown) {
      const ModelCell* cell = nullptr;
      if (side.pass) {
        int at = seq ? side.pass->seq[v] : slot < side.pass->par[v].size() ? side.pass->par[v][slot] : -1;
        if (at >= 0) cell = &model.cells[static_cast<size_t>(at)];
      }
      row.cells.push_back(cell);
    }
    rows.push_back(row);
  };
  for (const Side& side : sides) row_of("seq", side, true, 0);
  for (size_t slot = 0; slot < shared.threads.size(); ++slot)
    for (const Side& side : sides) row_of(std::to_string(shared.threads[slot]), side, false, slot);
  return rows;
}

TextTable rates_grid(const ReportModel& model, size_t p, bool* noisy) {
  const bool with_private = model.priv.present;
  TextTable table;
  table_column(&table, "Threads", false);
  if (with_private) table_column(&table, "State", true);
  for (size_t v : rates_shown(model))
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"})
      table_column(&table, model.variants[v] + what, false);
  for (const RateRow& rate_row : rate_rows(model, p)) {
    std::vector<std::string> row = {rate_row.threads};
    if (with_private) row.push_back(rate_row.state->name);
    for (const ModelCell* cell : rate_row.cells) variant_columns(cell, &row, noisy);
    table.rows.push_back(row);
  }
  return table;
}

std::string rates_table(const ReportModel& model, size_t p, bool* noisy) {
  return "## " + pass_heading(model, p) + "\n\n" + markdown_table(rates_grid(model, p, noisy));
}

std::string pass_heading(const ReportModel& model, size_t p) {
  return std::to_string(model.shared.passes[p].n) + " iterations";
}
