#include "baseline_compare.h"

#include <cmath>
#include <vector>

#include "runtime_compare.h"

namespace {

std::string median_text(const CellRecord& cell) {
  std::vector<int64_t> measured = stats_measured(cell.rates, cell.n);
  if (measured.empty()) return cell.rates.empty() ? "-" : "failed";
  return std::to_string(std::llround(stats_median(measured)));
}

std::string name_list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : "; ") + name;
  return out;
}

}  // namespace

std::string baseline_compare(const SeriesRecord& now, const SeriesRecord& baseline, const std::string& path) {
  std::string out = "## Against the baseline " + path + "\n\n";
  out += "Baseline: " + baseline.machine + "; " + baseline.date + "; " + std::to_string(baseline.runs) +
         (baseline.runs == 1 ? " run" : " runs") + " of each driver.\n";
  out += "now/baseline is the ratio of the medians; faster or slower only when every run of one beat every run "
         "of the other.\n\n";
  out += "| Variant | Iterations | Threads | now | baseline | now/baseline |\n";
  out += "| --- | ---: | ---: | ---: | ---: | --- |\n";

  std::vector<std::string> only_now, only_baseline;
  const CellIndex now_index = cells_index(now.cells), baseline_index = cells_index(baseline.cells);
  for (const CellRecord& cell : now.cells) {
    const CellRecord* before = cells_find(baseline_index, cell);
    if (!before) {
      only_now.push_back(cell_name(cell));
      continue;
    }
    out += "| " + cell.variant + " | " + std::to_string(cell.n) + " | " +
           (cell.seq ? std::string("seq") : std::to_string(cell.threads)) + " | " + median_text(cell) + " | " +
           median_text(*before) + " | " + compare_text(cell.rates, before->rates, cell.n, "") + " |\n";
  }
  for (const CellRecord& cell : baseline.cells)
    if (!cells_find(now_index, cell)) only_baseline.push_back(cell_name(cell));

  if (!only_now.empty()) out += "\nOnly now, not in the baseline: " + name_list(only_now) + ".\n";
  if (!only_baseline.empty()) out += "\nOnly in the baseline, not now: " + name_list(only_baseline) + ".\n";
  return out;
}
