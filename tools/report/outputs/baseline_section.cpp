/*
 * Lays out the comparison with a baseline from a model whose verdicts are already decided.
 * baseline_parts walks the model's cells, follows baseline.other to the partner in baseline_cells,
 * and fills the tables and the lists of unpartnered cells; explained_pairs follows the same link
 * for the traced figures. baseline_section then joins the parts into Markdown, with the two line
 * helpers wording the lists.
 */
#include "baseline_section.h"

#include "cell_text.h"
#include "figure_text.h"
#include "markdown_row.h"
#include "model_verdicts.h"
#include "verdict_text.h"

namespace {

// The separator goes before a name only once something has been written, so one name stands alone
// and two read as "a; b".
std::string name_list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : "; ") + name;
  return out;
}

std::string runs_text(int runs) { return count_text(runs, "run", "runs"); }

std::string pair_text(const std::string& now, const std::string& before) { return now + " / " + before; }

// The caller picks the figure by member pointer, so work and speedup share one rule: without
// has_work the figure has no meaning and a dash is printed in place of a number.
std::string work_figure(const Explained& e, double Explained::*value) {
  return e.has_work ? significant_text(e.*value) : "-";
}

// Where the time goes, now against the baseline: the traced figures of every cell that both
// series traced, side by side; no rows when there is none (a baseline written before traces).
TextTable explained_pairs(const ReportModel& model) {
  // The columns set up here and the values pushed per row must keep the same order and number,
  // eight in both.
  TextTable table;
  table_column(&table, "Variant", true);
  for (const char* name : {"Iterations", "Threads", "Cores busy", "Work per iteration", "Speedup", "No chunk running",
                           "Waiting for a core"})
    table_column(&table, name, false);
  for (const ModelCell& cell : model.cells) {
    // A negative index means the cell has no partner. It must be ruled out before the cast to
    // size_t below, which would turn -1 into a huge index.
    if (!cell.traced || cell.baseline.other < 0) continue;
    const ModelCell& before = model.baseline_cells[static_cast<size_t>(cell.baseline.other)];
    if (!before.traced) continue;
    const Explained &a = cell.explained, &b = before.explained;
    table.rows.push_back(
        {cell_variant_label(cell.key), std::to_string(cell.key.n), std::to_string(cell.key.threads),
         pair_text(significant_text(a.busy_cores), significant_text(b.busy_cores)),
         pair_text(work_figure(a, &Explained::work_per_iteration), work_figure(b, &Explained::work_per_iteration)),
         pair_text(work_figure(a, &Explained::speedup), work_figure(b, &Explained::speedup)),
         pair_text(percent_text(a.no_chunk_share), percent_text(b.no_chunk_share)),
         pair_text(percent_text(a.waiting_share), percent_text(b.waiting_share))});
  }
  return table;
}

}  // namespace

BaselineParts baseline_parts(const ReportModel& model) {
  BaselineParts parts;
  const bool verdicts = model.baseline_verdicts;
  parts.heading = "Against the baseline " + model.baseline_path;
  parts.baseline_line = "Baseline: " + model.baseline_machine + "; " + model.baseline_date + "; " +
                        runs_text(model.baseline_runs) + " of each driver.";
  // The order of the cases matters: another machine is named as the reason before too few runs is,
  // since more runs would not cure it. With a minimum change of 5%, the printed rule calls an
  // interval from 1.06 to 1.10 faster, while one from 1.03 to 1.10 is not wholly beyond the bound.
  if (verdicts)
    parts.rule_line =
        "now/baseline is the ratio of the medians, and what its interval across the whole report says: faster or "
        "slower where it lies wholly beyond " +
        std::to_string(baseline_min_change_percent) + "% either way, the same where it lies within " +
        std::to_string(model.plan.margin_percent) + "%, else not decided.";
  else if (model.baseline_other_machine)
    parts.rule_line =
        "now/baseline is the ratio of the medians, without answers: the baseline ran on another machine (its cores "
        "usable, CPU, compiler or flags), which moves every cell by itself.";
  else
    parts.rule_line = "now/baseline is the ratio of the medians, without answers: " + runs_text(model.baseline_runs) +
                      " in the baseline against " + std::to_string(model.shared.runs) +
                      " now are too few across this report.";
  // Added whichever rule was chosen, because drift between the two series affects the bare ratios
  // as much as the answers.
  parts.rule_line +=
      " The two series were not interleaved: a machine busier during one of them moves every cell the same way.";
  table_column(&parts.table, "Variant", true);
  for (const char* name : {"Iterations", "Threads", "now", "baseline"}) table_column(&parts.table, name, false);
  table_column(&parts.table, "now/baseline", true);

  // One flag per baseline cell, set when a cell of now points at it. Those still false after the
  // loop exist only in the baseline, so the second list needs no search by key.
  std::vector<bool> matched(model.baseline_cells.size(), false);
  for (const ModelCell& cell : model.cells) {
    if (cell.baseline.other < 0) {
      parts.only_now.push_back(cell_name(cell.key));
      continue;
    }
    const ModelCell& before = model.baseline_cells[static_cast<size_t>(cell.baseline.other)];
    matched[static_cast<size_t>(cell.baseline.other)] = true;
    // A pair can exist without having been compared; its medians are still shown, with a dash for
    // the verdict.
    std::string verdict = cell.baseline.compared ? compare_text(cell.baseline, "", model.plan.margin_percent) : "-";
    // The sequential run has no thread count to show, so its name takes that column.
    parts.table.rows.push_back({cell_variant_label(cell.key), std::to_string(cell.key.n),
                                cell.key.seq ? std::string(sequential_name) : std::to_string(cell.key.threads),
                                median_text(cell), median_text(before), verdict});
  }
  // Must come after the loop above, when the flags are final; the names come out in the baseline's
  // own order.
  for (size_t i = 0; i < model.baseline_cells.size(); ++i)
    if (!matched[i]) parts.only_baseline.push_back(cell_name(model.baseline_cells[i].key));
  parts.pairs = explained_pairs(model);
  return parts;
}

std::string baseline_only_now_line(const BaselineParts& parts) {
  return parts.only_now.empty() ? "" : "Only now, not in the baseline: " + name_list(parts.only_now) + ".";
}

std::string baseline_only_before_line(const BaselineParts& parts) {
  return parts.only_baseline.empty() ? "" : "Only in the baseline, not now: " + name_list(parts.only_baseline) + ".";
}

std::string baseline_section(const ReportModel& model) {
  const BaselineParts parts = baseline_parts(model);
  std::string out = "## " + parts.heading + "\n\n" + parts.baseline_line + "\n" + parts.rule_line + "\n\n" +
                    markdown_table(parts.table);
  // The newline in front sets each line apart as its own Markdown paragraph; an empty line is
  // skipped so that it leaves no stray gap.
  for (const std::string& line : {baseline_only_now_line(parts), baseline_only_before_line(parts)})
    if (!line.empty()) out += "\n" + line + "\n";
  // Without a cell traced on both sides the section ends here, so no heading stands over an empty
  // table.
  if (parts.pairs.rows.empty()) return out;
  out += "\n### " + std::string(baseline_pairs_heading) + "\n\n" + baseline_pairs_note + "\n\n";
  return out + markdown_table(parts.pairs);
}
