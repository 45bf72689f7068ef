#include "baseline_section.h"

#include "cell_text.h"
#include "figure_text.h"
#include "markdown_row.h"
#include "model_verdicts.h"
#include "verdict_text.h"

namespace {

std::string name_list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : "; ") + name;
  return out;
}

std::string runs_text(int runs) { return count_text(runs, "run", "runs"); }

std::string pair_text(const std::string& now, const std::string& before) { return now + " / " + before; }

std::string work_figure(const Explained& e, double Explained::*value) {
  return e.has_work ? significant_text(e.*value) : "-";
}

// Where the time goes, now against the baseline: the traced figures of every cell that both
// series traced, side by side; "" when there is none (a baseline written before traces had none).
std::string explained_pairs(const ReportModel& model) {
  std::string rows;
  for (const ModelCell& cell : model.cells) {
    if (!cell.traced || cell.baseline.other < 0) continue;
    const ModelCell& before = model.baseline_cells[static_cast<size_t>(cell.baseline.other)];
    if (!before.traced) continue;
    const Explained &a = cell.explained, &b = before.explained;
    markdown_row(&rows, {cell_variant_label(cell.key), std::to_string(cell.key.n), std::to_string(cell.key.threads),
                         pair_text(significant_text(a.busy_cores), significant_text(b.busy_cores)),
                         pair_text(work_figure(a, &Explained::work_per_iteration),
                                   work_figure(b, &Explained::work_per_iteration)),
                         pair_text(work_figure(a, &Explained::speedup), work_figure(b, &Explained::speedup)),
                         pair_text(percent_text(a.no_chunk_share), percent_text(b.no_chunk_share)),
                         pair_text(percent_text(a.waiting_share), percent_text(b.waiting_share))});
  }
  if (rows.empty()) return "";
  std::string out = "\n### Where the time goes, now / baseline\n\n";
  out += "The traced runs of each series, for the cells both traced.\n\n";
  markdown_row(&out, {"Variant", "Iterations", "Threads", "Cores busy", "Work per iteration", "Speedup",
                      "No chunk running", "Waiting for a core"});
  markdown_row(&out, {"---", "---:", "---:", "---:", "---:", "---:", "---:", "---:"});
  return out + rows;
}

}  // namespace

std::string baseline_section(const ReportModel& model) {
  bool any_bounded = false;
  for (const ModelCell& cell : model.cells)
    any_bounded = any_bounded || (cell.baseline.compared && cell.baseline.decided.low > 0);
  const bool verdicts = verdicts_possible(model) && any_bounded;
  const int margin = model.plan.margin_percent;
  std::string out = "## Against the baseline " + model.baseline_path + "\n\n";
  out += "Baseline: " + model.baseline_machine + "; " + model.baseline_date + "; " + runs_text(model.baseline_runs) +
         " of each driver.\n";
  if (verdicts)
    out +=
        "now/baseline is the ratio of the medians, and what its interval across the whole report says: faster or "
        "slower where it lies wholly beyond " +
        std::to_string(baseline_min_change_percent) + "% either way, the same where it lies within " +
        std::to_string(margin) + "%, else not decided.";
  else
    out += "now/baseline is the ratio of the medians, without answers: " + runs_text(model.baseline_runs) +
           " in the baseline against " + std::to_string(model.shared.runs) + " now are too few across this report.";
  out +=
      " The two series were not interleaved: a machine busier during one of them moves every cell the same "
      "way.\n\n";
  out += "| Variant | Iterations | Threads | now | baseline | now/baseline |\n";
  out += "| --- | ---: | ---: | ---: | ---: | --- |\n";

  std::vector<std::string> only_now, only_baseline;
  std::vector<bool> matched(model.baseline_cells.size(), false);
  for (const ModelCell& cell : model.cells) {
    if (cell.baseline.other < 0) {
      only_now.push_back(cell_name(cell.key));
      continue;
    }
    const ModelCell& before = model.baseline_cells[static_cast<size_t>(cell.baseline.other)];
    matched[static_cast<size_t>(cell.baseline.other)] = true;
    std::string verdict = cell.baseline.compared ? compare_text(cell.baseline.decided, verdicts, "", margin) : "-";
    out += "| " + cell_variant_label(cell.key) + " | " + std::to_string(cell.key.n) + " | " +
           (cell.key.seq ? std::string(sequential_name) : std::to_string(cell.key.threads)) + " | " +
           median_text(cell) + " | " + median_text(before) + " | " + verdict + " |\n";
  }
  for (size_t i = 0; i < model.baseline_cells.size(); ++i)
    if (!matched[i]) only_baseline.push_back(cell_name(model.baseline_cells[i].key));

  if (!only_now.empty()) out += "\nOnly now, not in the baseline: " + name_list(only_now) + ".\n";
  if (!only_baseline.empty()) out += "\nOnly in the baseline, not now: " + name_list(only_baseline) + ".\n";
  out += explained_pairs(model);
  return out;
}
