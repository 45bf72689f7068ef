#include "context_lines.h"

#include <cstdio>

#include "figure_text.h"

std::string series_line(int runs, const std::string& dir) {
  return "Series: " + count_text(runs, "run", "runs") + " of each driver, interleaved (tm2, tm1, tm2, ...), from " +
         dir;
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
  if (!(model.startup_run_ms > 0)) return line;
  return line + "; " + fixed_text(100 * figures.seq_ms / model.startup_run_ms, 1) + "% of the " +
         std::to_string(model.startup_n) + "-iteration sequential run";
}

std::string context_lines(const ReportModel& model) {
  std::string out = "Machine: " + model.machine + "\n";
  if (!model.in_series) return out;
  out += series_line(model.shared.runs, model.shared.dir) + "\n";
  if (model.priv.present) out += private_series_line(model.priv.runs, model.priv.dir) + "\n";
  if (model.has_startup) out += startup_line(model) + "\n";
  return out;
}
