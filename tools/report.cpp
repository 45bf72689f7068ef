/*
 * Makes the report of a run folder in a fixed order: remove the old chart, read the thread list
 * and both results files, pair their lines into passes, print a table per pass, then draw the
 * chart. The thread list comes first because its length goes into reading the results. Bad input
 * ends the report before any table is printed, and the outcome of the chart becomes the exit
 * status of a report that has passes.
 */
#include "report.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "chart_script.h"
#include "count_list.h"
#include "gnuplot_run.h"
#include "machine_line.h"
#include "passes.h"
#include "results_reader.h"
#include "speedup_table.h"

namespace {

// The parallel runs of every pass: the driver reads the same list in every pass.
// Without the list the driver runs none, and so does this.
std::vector<int32_t> thread_runs(const std::string& run_dir) {
  CountReader reader;
  if (!count_reader_open(&reader, (run_dir + "/gencount.txt").c_str())) return {};
  CountList list = count_list_read(&reader);
  count_reader_close(&reader);
  return count_list_runs(list.counts);
}

bool write_file(const std::string& path, const std::string& text, std::ostream& err) {
  // Small writes stay in the stream's buffer, so a full disk may show only at close; the check
  // therefore comes after it.
  std::ofstream file(path, std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    err << "tv2report: cannot write " << path << "\n";
    return false;
  }
  return true;
}

// A chart left by an earlier report would otherwise pass for this one's.
void stale_chart_remove(const ChartFiles& files) {
  for (const std::string* path : {&files.data, &files.script, &files.png, &files.svg})
    std::remove(path->c_str());
}

// Having nothing to draw or no gnuplot still returns 0, since the tables stand without a chart;
// once drawing is attempted, a failure returns 1.
int chart_draw(const ChartFiles& files, const std::vector<Pass>& passes,
               const std::vector<VariantResults>& variants, const std::vector<int32_t>& threads,
               const std::string& machine, std::ostream& out, std::ostream& err) {
  if (!chart_has_points(passes, variants, threads)) {
    out << "No chart: there is no parallel run with a rate to draw.\n";
    return 0;
  }
  std::string gnuplot = program_on_path("gnuplot", search_path());
  if (gnuplot.empty()) {
    out << "No chart: gnuplot is not installed (apt-get install gnuplot-nox).\n";
    return 0;
  }
  if (!write_file(files.data, chart_data(passes, variants, threads), err) ||
      !write_file(files.script, chart_script(files, passes, variants, threads, machine), err))
    return 1;
  // The child writes to the same terminal by itself, so the tables must leave the buffer before it
  // starts or its messages could appear ahead of them.
  out.flush();
  std::string error;
  if (!gnuplot_run(gnuplot, files.script, &error)) {
    err << "tv2report: no chart: " << error << "\n";
    // A failed run can leave half-written pictures, which go; the data and script files stay.
    std::remove(files.png.c_str());
    std::remove(files.svg.c_str());
    return 1;
  }
  out << "Chart: " << files.png << " and " << files.svg << "\n";
  return 0;
}

}  // namespace

int report_run(const std::string& run_dir, std::ostream& out, std::ostream& err) {
  ChartFiles files = chart_files(run_dir);
  // Done before the first return, so a report that fails early leaves no older chart behind
  // either.
  stale_chart_remove(files);

  std::vector<int32_t> threads = thread_runs(run_dir);
  std::vector<VariantResults> variants(2);
  variants[0].name = "tm1";
  variants[0].path = run_dir + "/rv2tm1.txt";
  variants[1].name = "tm2";
  variants[1].path = run_dir + "/rv2tm2.txt";
  // Both files are read before giving up, so one run reports the errors of both.
  bool malformed = false;
  bool any_present = false;
  for (VariantResults& v : variants) {
    std::string error;
    ResultsStatus status = results_read(v.path, threads.size(), &v.lines, &error);
    if (status == RESULTS_MISSING) {
      err << "tv2report: note: " << v.path << " is missing; the report goes on without " << v.name << "\n";
    } else if (status == RESULTS_BAD) {
      err << "tv2report: " << error << "\n";
      malformed = true;
    } else {
      v.present = true;
      any_present = true;
    }
  }
  if (malformed) return 1;
  if (!any_present) {
    err << "tv2report: no results file in " << run_dir << " (rv2tm1.txt, rv2tm2.txt)\n";
    return 1;
  }

  // Each pass points into variants, which must therefore stay unchanged until the chart is drawn.
  std::vector<Pass> passes;
  std::string error;
  if (!passes_merge(variants, &passes, &error)) {
    err << "tv2report: " << error << "\n";
    return 1;
  }

  std::string machine = machine_line();
  out << "Machine: " << machine << "\n";
  if (passes.empty()) {
    out << "\nThe results files hold no passes.\n";
    return 0;
  }
  for (const Pass& pass : passes) out << "\n" << speedup_table(pass, variants, threads);
  out << "\n";
  return chart_draw(files, passes, variants, threads, machine, out, err);
}
