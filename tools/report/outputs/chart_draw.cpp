/*
 * Runs gnuplot for up to two pictures, the scaling chart and then the heat map of line transfers.
 * Having nothing to draw or no gnuplot ends with 0, so neither counts as a failure. A failed
 * scaling chart returns 1 at once, and the heat map is then not tried.
 */
#include "chart_draw.h"

#include "chart_curves.h"
#include "chart_make.h"
#include "gnuplot_run.h"
#include "transfers_chart.h"
#include "whole_file.h"

// Has to run ahead of chart_draw, which does not call it: on its early returns the files of an
// earlier report would otherwise stay.
void chart_stale_remove(const ChartFiles& files) {
  for (const std::string* path : {&files.data, &files.script, &files.png, &files.svg}) file_remove_stale(*path);
}

int chart_draw(const ChartFiles& files, const ChartFiles& heat, const ReportModel& model, std::ostream& out,
               std::ostream& err) {
  const bool points = chart_has_points(model), matrix = transfers_chart_has(model);
  if (!points) out << "No chart: there is no parallel run with a rate to draw.\n";
  // A measured matrix alone is enough to go on to the heat map.
  if (!points && !matrix) return 0;
  std::string gnuplot = program_on_path("gnuplot", search_path());
  if (gnuplot.empty()) {
    out << "No chart: gnuplot is not installed (apt-get install gnuplot-nox).\n";
    return 0;
  }
  out.flush();
  std::string error;
  // The scripts name the files as gnuplot finds them in its own folder (chart_make.h).
  if (points && !chart_make(gnuplot, files, chart_data(model), chart_script(chart_plain_files(files), model),
                            gnuplot_limit_s, &error)) {
    err << "tv2report: no chart: " << error << "\n";
    return 1;
  }
  if (points) out << "Chart: " << files.png << " and " << files.svg << "\n";
  if (!matrix) return 0;
  out.flush();
  if (!chart_make(gnuplot, heat, transfers_chart_data(model), transfers_chart_script(chart_plain_files(heat), model),
                  gnuplot_limit_s, &error)) {
    err << "tv2report: no heat map of the line transfers: " << error << "\n";
    return 1;
  }
  out << "Heat map of the line transfers: " << heat.png << " and " << heat.svg << "\n";
  return 0;
}
