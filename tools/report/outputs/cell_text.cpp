/*
 * Turns the figures of cells and ceilings into the short strings that tables and footnotes print.
 * A figure of zero or less prints as "-", and a cell whose runs have all failed as "failed". The
 * noisy flag is set here but not cleared, so a caller can start it at false, pass it along for a
 * whole table and print one footnote if it ends up true.
 */
#include "cell_text.h"

#include <cmath>

#include "figure_text.h"

namespace {

std::string whole(double rate) { return std::to_string(std::llround(rate)); }

}  // namespace

std::string cell_text(const ModelCell& cell, bool* noisy) {
  // Comes before the look at the runs, so a pass of 0 iterations shows 0 even when it has no
  // measured rate.
  if (cell.key.n == 0) return "0";
  const CellFigures& f = cell.figures;
  if (f.measured.empty()) return "failed";
  std::string text;
  // Counts the runs that gave a rate, not those started: with one rate of 100 out of three runs
  // the text is "100 (2 of 3 failed)", without a range. Rates of 90, 100 and 130 give "100
  // [90-130]", and a "*" after the bracket if the cell is marked noisy.
  if (f.measured.size() == 1) {
    text = std::to_string(f.measured[0]);
  } else {
    text = whole(f.median) + " [" + std::to_string(f.range.min) + "-" + std::to_string(f.range.max) + "]";
    if (f.noisy) {
      text += "*";
      *noisy = true;
    }
  }
  if (f.failed > 0) text += " (" + std::to_string(f.failed) + " of " + std::to_string(cell.rates.size()) + " failed)";
  return text;
}

std::string median_text(const ModelCell& cell) {
  // No measured rate has two causes, told apart by rates: empty means that nothing was run,
  // otherwise the runs failed.
  if (cell.figures.measured.empty()) return cell.rates.empty() ? "-" : "failed";
  return whole(cell.figures.median);
}

std::string speedup_text(const ModelCell& cell) { return cell.speedup > 0 ? fixed_text(cell.speedup, 3) : "-"; }

std::string efficiency_text(const ModelCell& cell) {
  return cell.efficiency > 0 ? fixed_text(cell.efficiency, 3) : "-";
}

std::string noisy_footnote(int runs) {
  return "* noisy: the fastest of the cell's runs (K = " + std::to_string(runs) +
         " per driver) was more than 25% faster than the slowest; its median is uncertain.";
}

std::string ceiling_speedup_text(const CellCeiling& ceiling, bool* noisy) {
  const CellFigures& f = ceiling.figures;
  if (f.measured.empty()) return "failed";
  std::string text = ceiling.speedup > 0 ? fixed_text(ceiling.speedup, 3) : "-";
  if (f.noisy) {
    text += "*";
    *noisy = true;
  }
  if (f.failed > 0)
    text += " (" + std::to_string(f.failed) + " of " + std::to_string(ceiling.rates.size()) + " failed)";
  return text;
}

std::string ceiling_share_text(const CellCeiling& ceiling) {
  return ceiling.share > 0 ? fixed_text(ceiling.share, 3) : "-";
}

std::string ceiling_footnote(const ReportModel& model, bool past_cores) {
  std::string out =
      "Ceiling: what this machine gives when nothing is shared, T separate processes of the private sequential "
      "program started together, each with the cell's iterations per thread, timed until the last ended (median of " +
      count_text(model.ceiling_rounds, "round", "rounds") +
      " interleaved with the private runs). A runtime's \"ceiling\" is the ceiling's speedup over that runtime's "
      "sequential runs, as its own speedup is, and its \"/ ceiling\" its median rate over the ceiling's: its "
      "speedup over the ceiling's.";
  if (past_cores)
    out += " Past the " + count_text(model.ceiling_cores, "core", "cores") +
           " the series could use, a cell is held against the ceiling of " + std::to_string(model.ceiling_cores) + ".";
  return out;
}

std::string cell_name(const CellKey& key) {
  std::string name = cell_variant_label(key) + " " + std::to_string(key.n) + " iterations ";
  if (key.seq) return name + sequential_name;
  return name + count_text(key.threads, "thread", "threads");
}

std::string cell_variant_label(const CellKey& key) {
  return key.state == state_shared ? key.variant : key.variant + " " + key.state;
}
