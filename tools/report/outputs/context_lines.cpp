/*
 * Builds the sentences that open a report and say where its figures come from. context_lines
 * decides which lines apply and in which order, and the other functions word one line or a piece
 * of one, from the model or from plain arguments. The machine line is always there; the rest need
 * a series, and most of those also a flag in the model.
 */
#include "context_lines.h"

#include <cstdio>

#include "figure_text.h"

std::string series_line(int runs, bool shuffled, const std::string& dir) {
  return "Series: " + count_text(runs, "run", "runs") + " of each driver, " +
         (shuffled ? "in rounds of a shuffled order" : "interleaved (tm2, tm1, tm2, ...)") + ", from " + dir;
}

std::string private_series_line(int runs, const std::string& dir) {
  return "Private state: " + count_text(runs, "run", "runs") +
         " of each driver, interleaved with the shared ones, from " + dir;
}

std::string startup_line(const ReportModel& model) {
  const StartupFigures& figures = model.startup;
  std::string line = "Start-up: seq " + ms_text(figures.seq_ms) + ", tm1 " + ms_text(figures.tm1_ms) + ", tm2 " +
                     ms_text(figures.tm2_ms) + " (median of " + std::to_string(figures.rounds) +
                     " runs each of dry 1 0)";
  // Written as a negated comparison so that NaN as well as 0 ends the line before the share of the
  // sequential run.
  if (!(model.startup_run_ms > 0)) return line;
  return line + "; " + fixed_text(model.startup_percent, 1) + "% of the " + std::to_string(model.startup_n) +
         "-iteration sequential run";
}

namespace {

// Joins the counts with single spaces, "1 2 4" for three of them; an empty list reads "none", so
// the sentence around it never has a blank.
std::string counts_text(const std::vector<int32_t>& counts) {
  std::string out;
  for (int32_t count : counts) {
    if (!out.empty()) out += " ";
    out += std::to_string(count);
  }
  return out.empty() ? "none" : out;
}

}  // namespace

std::string ceiling_line(const ReportModel& model) {
  return "Ceiling: " + count_text(model.ceiling_rounds, "round", "rounds") +
         " of T separate processes of the private sequential program at once, interleaved with the private runs, "
         "on the " +
         count_text(model.ceiling_cores, "core", "cores") + " the series could use, from " + model.ceiling_dir;
}

std::vector<std::string> context_lines(const ReportModel& model) {
  std::vector<std::string> out = {"Machine: " + model.machine};
  // Outside a series the flags and figures below are not looked at, and the machine line stands
  // alone.
  if (!model.in_series) return out;
  out.push_back(series_line(model.shared.runs, model.shared.shuffled, model.shared.dir));
  if (model.priv.present) {
    std::string line = private_series_line(model.priv.runs, model.priv.dir);
    if (!model.private_beside)
      line += ", on lists of its own (iterations " + counts_text(model.priv.iterations) + "; threads " +
              counts_text(model.priv.thread_list) + ")";
    out.push_back(line);
  }
  if (model.has_ceiling) out.push_back(ceiling_line(model));
  if (model.has_before)
    out.push_back("Build before: " + count_text(model.before_shared.runs, "run", "runs") +
                  " of each of its drivers, in the same rounds as these, from " + model.before_dir +
                  (model.before_priv.present ? ", its private twin's beside them" : ""));
  if (model.has_startup) out.push_back(startup_line(model));
  return out;
}
