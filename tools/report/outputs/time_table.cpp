/*
 * Collects the traced cells of one pass and lays them out as a table, with a note on where the
 * figures come from. time_section gathers the cells first, takes the note's ranges from them and
 * then formats one row for each, so the note and the rows speak of the same cells. time_table puts
 * that section into Markdown and tells from the return value and the rows whether to print
 * nothing, the left-out line alone or the whole table. The caller's TimeSection is reset before it
 * is filled, so nothing in it survives from an earlier call.
 */
#include "time_table.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cell_text.h"
#include "figure_text.h"
#include "markdown_row.h"

namespace {

// Equal bounds give one count; 3 and 5 give "3 to " and then the count text of 5, so the noun
// follows the higher number.
std::string rounds_text(int low, int high) {
  if (low == high) return count_text(low, "run", "runs");
  return std::to_string(low) + " to " + count_text(high, "run", "runs");
}

// The traced runs of the pass's states that could not be used, named as the rows are: "tm2 8
// threads", "tm1 private 2 threads", "the sequential program".
std::string left_out_line(const ReportModel& model, int32_t n, const std::vector<std::string>& states) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  auto of_n = model.traces_left_out.find(n);
  if (of_n == model.traces_left_out.end()) return "";
  for (const TraceName& name : of_n->second) {
    // A lost trace of a state this pass does not show is passed over, so it is not reported under
    // the wrong table.
    if (std::find(states.begin(), states.end(), name.state) == states.end()) continue;
    CellKey key;
    key.variant = name.program;
    key.state = name.state;
    std::string label =
        name.program == sequential_name
            ? std::string("the sequential program") + (name.state == state_shared ? "" : " " + name.state)
            : cell_variant_label(key) + " " + count_text(name.threads, "thread", "threads");
    // Several lost runs of one cell give the same label. The set lets only the first through, and
    // the vector keeps the order in which the traces are listed.
    if (seen.insert(label).second) names.push_back(label);
  }
  if (names.empty()) return "";
  std::string out = "Left out, as their traces could not be used (see the messages on standard error): ";
  for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : "; ") + names[i];
  return out + ".";
}

}  // namespace

bool time_section(const ReportModel& model, const PassView& view, TimeSection* section) {
  const StateModel& state = *view.state;
  // Both the extra rows and the State column hang on this flag, so headings and row values stay in
  // step.
  const bool with_state = view.with_private && model.private_traced;
  std::vector<PassSide> sides = pass_view_sides(model, view);
  if (!with_state) sides.resize(1);  // the private rows have nothing traced to show

  std::vector<std::string> states = {state.name};
  // This tests the view alone, not whether private traces exist: where every private trace was
  // lost, the left-out line must still name them.
  if (view.with_private) states.push_back(state_private);
  const std::string left_out = left_out_line(model, state.passes[view.pass].n, states);
  std::vector<const ModelCell*> rows;
  // The nesting sets the row order: state side first, then thread count, then variant.
  for (const PassSide& side : sides)
    for (size_t slot : side.state->slots.each_count)
      for (size_t v = 0; v < model.variants.size(); ++v) {
        const ModelCell* cell = pass_cell(model, side.pass, v, false, slot);
        if (cell && cell->traced) rows.push_back(cell);
      }
  *section = TimeSection();
  section->left_out = left_out;
  // Returning here also protects rows[0] below. True with no rows tells the caller that left_out
  // is all there is to show.
  if (rows.empty()) return !left_out.empty();

  // seq_low stays at -1 until a cell with sequential rounds turns up, so cells without any do not
  // pull the range down: counts of 0, 3 and 5 give 3 to 5.
  int low = rows[0]->explained.rounds, high = low, seq_low = -1, seq_high = 0;
  double seq_waiting = 0;
  for (const ModelCell* cell : rows) {
    // The note quotes the worst row's share, not a mean over the rows.
    seq_waiting = std::max(seq_waiting, cell->seq_waiting_share);
    low = std::min(low, cell->explained.rounds);
    high = std::max(high, cell->explained.rounds);
    if (cell->seq_rounds > 0) {
      seq_low = seq_low < 0 ? cell->seq_rounds : std::min(seq_low, cell->seq_rounds);
      seq_high = std::max(seq_high, cell->seq_rounds);
    }
  }

  section->note = "From traced runs apart from the timed ones (" + rounds_text(low, high) + " of each cell";
  if (seq_low > 0) section->note += ", " + rounds_text(seq_low, seq_high) + " of the sequential program";
  section->note +=
      "): cores busy = chunk CPU time / wall time, work per iteration = chunk CPU time per iteration / the "
      "sequential loop's, speedup = cores busy / work per iteration.";
  if (seq_waiting >= seq_waiting_noted)
    section->note += " The sequential loop waited for a core for " + percent_text(seq_waiting) +
                     " of its traced time, so these figures are against a loop the machine slowed as much" +
                     (model.transfers.measured ? "; the line transfers are against its CPU time." : ".");

  TextTable& table = section->table;
  table_column(&table, "Runtime", true);
  if (with_state) table_column(&table, "State", true);
  for (const char* name : {"Threads", "Speedup", "Cores busy", "Work per iteration", "No chunk running",
                           "before / between / after", "Waiting for a core", "Cores used", "Mean chunk"})
    table_column(&table, name, false);

  // Values are pushed in the order the headings were added above; a new column needs both places
  // changed. Speedup divides by work per iteration, so without has_work both show "-".
  for (const ModelCell* cell : rows) {
    const Explained& e = cell->explained;
    std::vector<std::string> row = {cell->key.variant};
    if (with_state) row.push_back(cell->key.state);
    std::string mean = e.mean_chunk_ns > 0 ? duration_text(e.mean_chunk_ns) : "-";
    if (e.short_chunks) {
      mean += " (inexact)";
      section->short_chunks = true;
    }
    row.insert(row.end(), {std::to_string(cell->key.threads), e.has_work ? significant_text(e.speedup) : "-",
                           significant_text(e.busy_cores), e.has_work ? significant_text(e.work_per_iteration) : "-",
                           percent_text(e.no_chunk_share),
                           percent_text(e.before_share) + " / " + percent_text(e.between_share) + " / " +
                               percent_text(e.after_share),
                           percent_text(e.waiting_share), half_step_text(e.cores_used), mean});
    table.rows.push_back(row);
  }
  return true;
}

std::string short_chunks_footnote() {
  return "(inexact): the chunks lasted under " + std::to_string(std::lround(short_chunk_ns / 1000)) + " us" +
         " on average, near the clocks' resolution; that row's figures are not exact.";
}

std::string time_table(const ReportModel& model, const PassView& view) {
  TimeSection section;
  if (!time_section(model, view, &section)) return "";
  // time_section returns true without rows only when left_out has text, so this heading is not
  // left with nothing under it.
  if (section.table.rows.empty()) return "### Where the time goes\n\n" + section.left_out + "\n";
  std::string out = "### Where the time goes\n\n" + section.note + "\n\n" + markdown_table(section.table);
  if (section.short_chunks) {
    out += "\n";
    out += short_chunks_footnote();
    out += "\n";
  }
  if (!section.left_out.empty()) out += "\n" + section.left_out + "\n";
  return out;
}
