/*
 * Writes the report's section that sets this series beside a baseline, in two steps with the
 * verdict rule in between. The first step collects the rates of each cell found in both series;
 * the caller has them decided and hands them back to the second, which writes the table. The two
 * are matched by position alone, so both walk now's cells in the same order and skip the same
 * ones.
 */
#include "baseline_compare.h"

#include <cmath>
#include <vector>

#include "baseline_explained.h"
#include "figure_text.h"
#include "runtime_compare.h"

namespace {

// Tells a cell without any runs (\"-\") from one whose runs gave nothing to measure (\"failed\");
// a median of 1234.5 prints as 1235.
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

std::string runs_text(int runs) { return count_text(runs, "run", "runs"); }

}  // namespace

std::vector<Comparison> baseline_comparisons(const SeriesRecord& now, const SeriesRecord& baseline) {
  std::vector<Comparison> comparisons;
  const CellIndex baseline_index = cells_index(baseline.cells);
  for (const CellRecord& cell : now.cells) {
    const CellRecord* before = cells_find(baseline_index, cell);
    if (!before) continue;
    Comparison c;
    // Side a is now and side b the baseline, the order of the now/baseline ratio in the table.
    c.a = cell.rates;
    c.b = before->rates;
    c.n = cell.n;
    c.min_change_percent = baseline_min_change_percent;
    c.b_fixed = true;
    comparisons.push_back(c);
  }
  return comparisons;
}

std::string baseline_compare(const SeriesRecord& now, const SeriesRecord& baseline, const std::string& path,
                             std::span<const Comparison> decided, bool verdicts) {
  // When no comparison counted, the text and every row go without verdicts, even if the caller
  // allowed them.
  bool any_counted = false;
  for (const Comparison& c : decided) any_counted = any_counted || c.counted;
  std::string out = "## Against the baseline " + path + "\n\n";
  out +=
      "Baseline: " + baseline.machine + "; " + baseline.date + "; " + runs_text(baseline.runs) + " of each driver.\n";
  if (verdicts && any_counted)
    out +=
        "now/baseline is the ratio of the medians; faster or slower only where the runs' ranks differ beyond "
        "chance across the whole report and the medians by " +
        std::to_string(baseline_min_change_percent) + "% or more.";
  else
    out += "now/baseline is the ratio of the medians, without verdicts: " + runs_text(baseline.runs) +
           " in the baseline against " + std::to_string(now.runs) + " now are too few across this report.";
  out +=
      " The two series were not interleaved: a machine busier during one of them moves every cell the same "
      "way.\n\n";
  out += "| Variant | Iterations | Threads | now | baseline | now/baseline |\n";
  out += "| --- | ---: | ---: | ---: | ---: | --- |\n";

  std::vector<std::string> only_now, only_baseline;
  // Position in decided, moved on only by cells present in both. If now has A, B and C and the
  // baseline lacks B, A takes decided[0] and C takes decided[1].
  size_t next = 0;
  const CellIndex now_index = cells_index(now.cells), baseline_index = cells_index(baseline.cells);
  for (const CellRecord& cell : now.cells) {
    const CellRecord* before = cells_find(baseline_index, cell);
    if (!before) {
      only_now.push_back(cell_name(cell));
      continue;
    }
    // The flag repeats the condition of the introduction above, so the rows cannot show verdicts
    // the text denies. A list shorter than the matched cells gives \"-\" instead of a read past
    // its end.
    std::string verdict = next < decided.size() ? compare_text(decided[next], verdicts && any_counted, "") : "-";
    ++next;
    out += "| " + cell_variant_label(cell) + " | " + std::to_string(cell.n) + " | " +
           (cell.seq ? std::string("seq") : std::to_string(cell.threads)) + " | " + median_text(cell) + " | " +
           median_text(*before) + " | " + verdict + " |\n";
  }
  // The loop over now's cells cannot meet these, so the lookup runs the other way round.
  for (const CellRecord& cell : baseline.cells)
    if (!cells_find(now_index, cell)) only_baseline.push_back(cell_name(cell));

  if (!only_now.empty()) out += "\nOnly now, not in the baseline: " + name_list(only_now) + ".\n";
  if (!only_baseline.empty()) out += "\nOnly in the baseline, not now: " + name_list(only_baseline) + ".\n";
  // Adds nothing when the traced figures have no cell in common.
  out += baseline_explained(now, baseline);
  return out;
}
