#include "baseline_compare.h"

#include <cmath>
#include <vector>

#include "baseline_explained.h"
#include "runtime_compare.h"

namespace {

const CellRecord* match_in(const std::vector<CellRecord>& cells, const CellRecord& cell) {
  for (const CellRecord& other : cells)
    if (cells_match(other, cell)) return &other;
  return nullptr;
}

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
  for (const CellRecord& cell : now.cells) {
    const CellRecord* before = match_in(baseline.cells, cell);
    if (!before) {
      only_now.push_back(cell_name(cell));
      continue;
    }
    out += "| " + cell_variant_label(cell) + " | " + std::to_string(cell.n) + " | " +
           (cell.seq ? std::string("seq") : std::to_string(cell.threads)) + " | " + median_text(cell) + " | " +
           median_text(*before) + " | " + compare_text(cell.rates, before->rates, cell.n, "") + " |\n";
  }
  for (const CellRecord& cell : baseline.cells)
    if (!match_in(now.cells, cell)) only_baseline.push_back(cell_name(cell));

  if (!only_now.empty()) out += "\nOnly now, not in the baseline: " + name_list(only_now) + ".\n";
  if (!only_baseline.empty()) out += "\nOnly in the baseline, not now: " + name_list(only_baseline) + ".\n";
  out += baseline_explained(now, baseline);
  return out;
}
