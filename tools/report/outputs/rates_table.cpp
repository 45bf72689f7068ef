/*
 * Lays out a pass in two steps: rate_rows picks the cells for each place, then rates_grid turns
 * them into text and notes what the footnotes must explain. Both take their variants from
 * rates_shown, so cell i of a row belongs to the i-th variant shown. The Markdown table and the
 * page's tables are built from these rows.
 */
#include "rates_table.h"

#include "cell_text.h"
#include "markdown_row.h"

namespace {

// The three columns of one variant in one row: rate, speedup, efficiency; "-" without a cell.
void variant_columns(const ModelCell* cell, std::vector<std::string>* row, bool* noisy) {
  // A missing cell still fills its three columns; fewer would shift every later column to the
  // left.
  if (!cell) {
    row->insert(row->end(), {"-", "-", "-"});
    return;
  }
  row->push_back(cell_text(*cell, noisy));
  row->push_back(cell->key.seq ? "-" : speedup_text(*cell));
  row->push_back(cell->key.seq ? "-" : efficiency_text(*cell));
}

// A state's list may be shorter than the model's variants; one past its end counts as absent.
bool present(const StateModel& state, size_t v) { return v < state.variant_present.size() && state.variant_present[v]; }

}  // namespace

std::vector<size_t> rates_shown(const ReportModel& model, const PassView& view) {
  std::vector<size_t> shown;
  const std::vector<PassSide> sides = pass_view_sides(model, view);
  for (size_t v = 0; v < model.variants.size(); ++v)
    for (const PassSide& side : sides)
      if (present(*side.state, v)) {
        // One side with the variant is enough, and the break keeps it from being listed twice.
        shown.push_back(v);
        break;
      }
  return shown;
}

std::vector<RateRow> rate_rows(const ReportModel& model, const PassView& view) {
  const std::vector<PassSide> sides = pass_view_sides(model, view);
  const std::vector<size_t> shown = rates_shown(model, view);
  std::vector<RateRow> rows;
  auto row_of = [&](const std::string& first, const PassSide& side, bool seq, size_t slot) {
    RateRow row{first, side.state, {}};
    for (size_t v : shown) row.cells.push_back(pass_cell(model, side.pass, v, seq, slot));
    rows.push_back(row);
  };
  // With threads {1, 2} and two sides this gives six rows: two for "seq", two for 1 and two for 2.
  // A slot taken from view.state's list is used for both sides, so their thread lists must agree.
  for (const PassSide& side : sides) row_of("seq", side, true, 0);
  for (size_t slot = 0; slot < view.state->threads.size(); ++slot)
    for (const PassSide& side : sides) row_of(std::to_string(view.state->threads[slot]), side, false, slot);
  return rows;
}

TextTable rates_grid(const ReportModel& model, const PassView& view, RatesNotes* notes) {
  const std::vector<size_t> shown = rates_shown(model, view);
  const std::vector<RateRow> rows = rate_rows(model, view);
  // Looked up before any heading is written, since one ceiling anywhere adds two columns per
  // variant to the whole table. Two variants with a State column then make 1 + 1 + 6 + 4 = 12
  // columns.
  bool with_ceiling = false;
  for (const RateRow& row : rows)
    for (const ModelCell* cell : row.cells)
      if (cell && !cell->key.seq) with_ceiling |= cell->ceiling.has;
  notes->ceiling = with_ceiling;

  TextTable table;
  table_column(&table, "Threads", false);
  if (view.with_private) table_column(&table, "State", true);
  for (size_t v : shown)
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"})
      table_column(&table, model.variants[v] + what, false);
  if (with_ceiling)
    for (size_t v : shown)
      for (const char* what : {" ceiling", " / ceiling"}) table_column(&table, model.variants[v] + what, false);

  for (const RateRow& rate_row : rows) {
    std::vector<std::string> row = {rate_row.threads};
    if (view.with_private) row.push_back(rate_row.state->name);
    for (const ModelCell* cell : rate_row.cells) variant_columns(cell, &row, &notes->noisy);
    if (with_ceiling)
      for (const ModelCell* cell : rate_row.cells) {
        const bool has = cell && cell->ceiling.has;
        row.push_back(has ? ceiling_speedup_text(cell->ceiling, &notes->noisy) : "-");
        row.push_back(has ? ceiling_share_text(cell->ceiling) : "-");
        // Only ever raised, as one such cell is enough for the footnote; the caller therefore
        // passes notes that start out false.
        if (has && cell->ceiling.threads < cell->key.threads) notes->past_cores = true;
      }
    table.rows.push_back(row);
  }
  return table;
}

std::string rates_table(const ReportModel& model, const PassView& view, RatesNotes* notes) {
  return "## " + pass_heading(view) + "\n\n" + markdown_table(rates_grid(model, view, notes));
}

std::string pass_heading(const PassView& view) {
  const StateModel& state = *view.state;
  std::string heading = std::to_string(state.passes[view.pass].n) + " iterations";
  if (state.name != state_shared) heading += ", " + state.name + " state";
  return heading;
}
