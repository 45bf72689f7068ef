#include "verdict_lines.h"

#include <algorithm>

#include "figure_text.h"
#include "model_verdicts.h"
#include "verdict_text.h"

namespace {

struct StateLines {
  std::string label;                  // "" for a state alone
  std::vector<const ModelCell*> tm2;  // per place, tm2's cell as compared with tm1's
  const std::vector<int32_t>* threads;
};

// tm2's compared cells of the pass, in place order; none when the pass was not compared.
std::vector<const ModelCell*> compared_cells(const ReportModel& model, const PassModel* pass) {
  std::vector<const ModelCell*> cells;
  if (!pass) return cells;
  for (size_t v = 0; v < model.variants.size(); ++v) {
    if (model.variants[v] != run_variant_tm2.name) continue;
    for (int at : pass->par[v]) {
      if (at < 0 || !model.cells[static_cast<size_t>(at)].runtime.compared) return {};
      cells.push_back(&model.cells[static_cast<size_t>(at)]);
    }
  }
  return cells;
}

}  // namespace

std::string verdict_lines(const ReportModel& model, const PassView& view) {
  if (!model.in_series) return "";
  const StateModel& first = *view.state;
  std::vector<StateLines> states = {{"", compared_cells(model, &first.passes[view.pass]), &first.threads}};
  if (view.with_private) {
    states[0].label = first.name;
    states.push_back({state_private, compared_cells(model, view.beside), &model.priv.threads});
  }
  size_t slots = 0;
  for (const StateLines& state : states) slots = std::max(slots, state.tm2.size());
  if (slots == 0) return "";
  const bool verdicts = verdicts_possible(model);
  std::string out = "tm2/tm1, ratio of the medians; ";
  out += verdicts ? "faster or slower only where the runs' ranks differ beyond chance across the whole report:\n"
                  : "too few runs for verdicts (see the end of the report):\n";
  for (size_t slot = 0; slot < slots; ++slot)
    for (const StateLines& state : states) {
      if (slot >= state.tm2.size() || slot >= state.threads->size()) continue;
      const ModelCell& cell = *state.tm2[slot];
      const Comparison& decided = cell.runtime.decided;
      out += "- " + count_text((*state.threads)[slot], "thread", "threads");
      if (!state.label.empty()) out += ", " + state.label;
      out += ": " + compare_text(decided, verdicts, run_variant_tm2.name);
      std::string reason = runtime_reason(model, cell);
      if (verdicts && decided.counted && decided.verdict != VERDICT_NONE && !reason.empty()) out += ": " + reason;
      out += "\n";
    }
  return out;
}
