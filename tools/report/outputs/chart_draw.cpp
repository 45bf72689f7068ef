#include "chart_draw.h"

#include "chart_curves.h"
#include "chart_make.h"
#include "gnuplot_run.h"
#include "whole_file.h"

void chart_stale_remove(const ChartFiles& files) {
  for (const std::string* path : {&files.data, &files.script, &files.png, &files.svg}) file_remove_stale(*path);
}

int chart_draw(const ChartFiles& files, const ReportModel& model, std::ostream& out, std::ostream& err) {
  if (!chart_has_points(model)) {
    out << "No chart: there is no parallel run with a rate to draw.\n";
    return 0;
  }
  std::string gnuplot = program_on_path("gnuplot", search_path());
  if (gnuplot.empty()) {
    out << "No chart: gnuplot is not installed (apt-get install gnuplot-nox).\n";
    return 0;
  }
  out.flush();
  std::string error;
  // The script names the files as gnuplot finds them in its own folder (chart_make.h).
  if (!chart_make(gnuplot, files, chart_data(model), chart_script(chart_plain_files(files), model), gnuplot_limit_s,
                  &error)) {
    err << "tv2report: no chart: " << error << "\n";
    return 1;
  }
  out << "Chart: " << files.png << " and " << files.svg << "\n";
  return 0;
}
