/*
 * Turns one pass of the built model into rows and then into text, working out no figures of its
 * own. verdict_lines takes the places from verdict_rows and puts verdict_heading above one
 * verdict_row_text per row. The rows hold pointers into the model's cells, so the model has to
 * outlive them unchanged.
 */
#include "verdict_lines.h"

#include <algorithm>

#include "figure_text.h"
#include "verdict_reading.h"
#include "verdict_text.h"

namespace {

struct StateLines {
  std::string label;                  // "" for a state alone
  std::vector<const ModelCell*> tm2;  // per place, tm2's cell as compared with tm1's
  // Borrowed from the model and indexed like tm2, so one slot gives both a cell and its thread
  // count.
  const std::vector<int32_t>* threads;
};

// tm2's compared cells of the pass, in place order; none when the pass was not compared.
std::vector<const ModelCell*> compared_cells(const ReportModel& model, const PassModel* pass) {
  std::vector<const ModelCell*> cells;
  if (!pass) return cells;
  for (size_t v = 0; v < model.variants.size(); ++v) {
    if (model.variants[v] != run_variant_tm2.name) continue;
    for (int at : pass->par[v]) {
      // A single place without a cell, or with one not compared, drops the whole pass, so a gap
      // never shifts the later cells against their thread counts.
      if (at < 0 || !model.cells[static_cast<size_t>(at)].runtime.compared) return {};
      cells.push_back(&model.cells[static_cast<size_t>(at)]);
    }
  }
  return cells;
}

}  // namespace

std::vector<VerdictRow> verdict_rows(const ReportModel& model, const PassView& view) {
  std::vector<VerdictRow> rows;
  if (!model.in_series) return rows;
  const StateModel& first = *view.state;
  std::vector<StateLines> states = {{"", compared_cells(model, &first.passes[view.pass]), &first.threads}};
  if (view.with_private) {
    states[0].label = first.name;
    states.push_back({state_private, compared_cells(model, view.beside), &model.priv.threads});
  }
  size_t slots = 0;
  for (const StateLines& state : states) slots = std::max(slots, state.tm2.size());
  // Slots run outside and states inside: thread counts 1 and 2 with both states give 1 for the
  // first state, 1 private, 2 for the first, 2 private. A state with a shorter or empty list drops
  // out of the later slots.
  for (size_t slot = 0; slot < slots; ++slot)
    for (const StateLines& state : states)
      if (slot < state.tm2.size() && slot < state.threads->size())
        rows.push_back({(*state.threads)[slot], state.label, state.tm2[slot]});
  return rows;
}

std::string verdict_row_text(const ReportModel& model, const VerdictRow& row) {
  std::string out = compare_text(row.tm2->runtime, run_variant_tm2.name, model.plan.margin_percent);
  const std::string reason = reason_text(row.tm2->runtime.reason);
  // The reason needs both a group that verdict_called accepts and some words, so no line ends in a
  // bare colon.
  if (verdict_called(row.tm2->runtime.reading.group) && !reason.empty()) out += ": " + reason;
  return out;
}

std::string verdict_heading(const ReportModel& model) {
  if (!model.verdicts) return "tm2/tm1, ratio of the medians; too few runs for intervals (see the end of the report):";
  return "tm2/tm1, ratio of the medians, and what its interval across the whole report says: faster or slower "
         "where it leaves out 1, the same where it lies within " +
         std::to_string(model.plan.margin_percent) + "%, else not decided:";
}

std::string verdict_lines(const ReportModel& model, const PassView& view) {
  const std::vector<VerdictRow> rows = verdict_rows(model, view);
  if (rows.empty()) return "";
  std::string out = verdict_heading(model) + "\n";
  for (const VerdictRow& row : rows) {
    out += "- " + count_text(row.threads, "thread", "threads");
    if (!row.state.empty()) out += ", " + row.state;
    out += ": " + verdict_row_text(model, row) + "\n";
  }
  return out;
}
