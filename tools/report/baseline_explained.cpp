/*
 * Builds a table of the traced figures of two series, one row per cell traced in both, each figure
 * written as now / baseline. The rows are collected first, so that the heading is written only if
 * there is at least one.
 */
#include "baseline_explained.h"

#include "figure_text.h"
#include "markdown_row.h"

namespace {

std::string pair_text(const std::string& now, const std::string& before) { return now + " / " + before; }

// The member pointer picks the figure, so both work figures share the one test of has_work and
// print \"-\" without it.
std::string work_figure(const Explained& e, double Explained::*value) {
  return e.has_work ? significant_text(e.*value) : "-";
}

}  // namespace

std::string baseline_explained(const SeriesRecord& now, const SeriesRecord& baseline) {
  std::string rows;
  for (const CellRecord& cell : now.cells) {
    if (!cell.has_explained) continue;
    // The scan runs to the end, so the last match would win if a baseline held the cell twice.
    const CellRecord* before = nullptr;
    for (const CellRecord& other : baseline.cells)
      if (cells_match(other, cell)) before = &other;
    if (!before || !before->has_explained) continue;
    const Explained &a = cell.explained, &b = before->explained;
    // The order of these eight entries must follow the header row below.
    markdown_row(&rows, {cell_variant_label(cell), std::to_string(cell.n), std::to_string(cell.threads),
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
