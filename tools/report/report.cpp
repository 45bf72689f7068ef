#include "report.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "baseline_compare.h"
#include "baseline_read.h"
#include "chart_make.h"
#include "chart_script.h"
#include "context_lines.h"
#include "export_csv.h"
#include "export_json.h"
#include "export_paths.h"
#include "gnuplot_run.h"
#include "machine_line.h"
#include "private_series.h"
#include "report_verdicts.h"
#include "run_names.h"
#include "runtime_compare.h"
#include "series_files.h"
#include "series_reader.h"
#include "speedup_table.h"
#include "stop_signals.h"
#include "time_table.h"
#include "traced_cells.h"
#include "whole_file.h"

namespace {

// tm1 first: the tables read from the reference runtime to the one that reuses threads.
const std::vector<std::string> variant_names = {run_variant_tm1.name, run_variant_tm2.name};

bool is_dir(const std::string& path) {
  std::error_code code;
  return std::filesystem::is_directory(path, code);
}

std::string now_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  return text;
}

// A chart left by an earlier report would otherwise pass for this one's.
void stale_chart_remove(const ChartFiles& files) {
  for (const std::string* path : {&files.data, &files.script, &files.png, &files.svg}) file_remove_stale(*path);
}

bool write_or_say(const std::string& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (file_write(path, text, &error)) return true;
  err << "tv2report: " << error << "\n";
  return false;
}

int chart_draw(const ChartFiles& files, const Series& series, const std::vector<SeriesPass>& passes,
               const std::string& machine, const ChartExtra& extra, std::ostream& out, std::ostream& err) {
  if (!chart_has_points(series, passes)) {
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
  if (!chart_make(gnuplot, files, chart_data(series, passes, extra),
                  chart_script(chart_plain_files(files), series, passes, machine, extra), gnuplot_limit_s, &error)) {
    err << "tv2report: no chart: " << error << "\n";
    return 1;
  }
  out << "Chart: " << files.png << " and " << files.svg << "\n";
  return 0;
}

// The series of the run folder (*in_series), or its single results files, with the start-up
// figures when it has them. False when it cannot be used; every fault is on err by then.
bool input_read(const std::string& run_dir, Series* series, SeriesRecord* record, bool* in_series, std::ostream& err) {
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(run_dir, code);
  if (!std::filesystem::is_directory(status)) {
    err << "tv2report: " << run_dir << (std::filesystem::exists(status) ? " is not a folder" : ": no such run folder")
        << "\n";
    return false;
  }
  std::string series_dir = run_dir + "/" + series_dir_name;
  *in_series = is_dir(series_dir);
  SeriesRead read =
      *in_series ? series_read(series_dir, variant_names, series) : single_files_read(run_dir, variant_names, series);
  for (const std::string& note : read.notes) err << "tv2report: note: " << note << "\n";
  for (const std::string& error : read.errors) err << "tv2report: " << error << "\n";
  if (!read.errors.empty()) return false;
  bool any = false;
  for (const SeriesVariant& v : series->variants) any = any || !v.runs.empty();
  if (!any) {
    err << "tv2report: no results file in " << run_dir << " (" << run_variant_tm1.results_file << ", "
        << run_variant_tm2.results_file << ")\n";
    return false;
  }
  if (!*in_series) return true;

  std::string startup_path = series_dir + "/" + series_startup_name;
  std::string error;
  if (!startup_read(startup_path, &record->startup, &error)) {
    if (!std::filesystem::exists(std::filesystem::symlink_status(startup_path, code))) {
      err << "tv2report: note: " << startup_path << " is missing; the report goes on without the start-up\n";
      return true;
    }
    err << "tv2report: " << error << "\n";
    return false;
  }
  record->has_startup = true;
  return true;
}

// Everything the report reads, read before anything is built or written.
struct ReportInput {
  SeriesRecord baseline;
  Series series;
  SeriesRecord record;  // the start-up figures, when the series has them
  bool in_series = false;
  std::vector<SeriesPass> passes;
  PrivateSeries priv;  // runs/private, when the series has it
  TracedSet traced;    // runs/traces, when the series has it
  int status = 0;      // 1 when a private member or a trace could not be used
};

// What a series may hold beside its timed runs: the private twin's series and the traced
// runs. Either one that cannot be used is named on err and left out, and makes the exit
// status 1; the rest of the report still stands.
void series_extras_read(const std::string& run_dir, ReportInput* input, std::ostream& err) {
  std::string series_dir = run_dir + "/" + series_dir_name;
  if (!private_series_read(series_dir, input->series, variant_names, &input->priv, err)) input->status = 1;
  std::string traces_dir = series_dir + "/" + series_traces_dir_name;
  if (!is_dir(traces_dir)) return;
  TracedRead read = traced_read(traces_dir, &input->traced);
  for (const std::string& note : read.notes) err << "tv2report: note: " << note << "\n";
  for (const std::string& error : read.errors) err << "tv2report: " << error << "; the report goes on without it\n";
  if (!read.errors.empty()) input->status = 1;
}

// Reads the baseline, then the series with its start-up figures. A baseline that cannot be
// read stops the report before the run folder is touched; an unusable series also takes
// away a chart an earlier report left, which would otherwise pass for this one's.
bool report_input_read(const ReportOptions& options, const ChartFiles& files, ReportInput* input, std::ostream& err) {
  std::string error;
  if (!options.baseline.empty() && !baseline_read(options.baseline, &input->baseline, &error)) {
    err << "tv2report: baseline: " << error << "\n";
    return false;
  }
  bool ok = input_read(options.run_dir, &input->series, &input->record, &input->in_series, err);
  if (ok && !series_passes(input->series, &input->passes, &error)) {
    err << "tv2report: " << error << "\n";
    ok = false;
  }
  if (!ok) stale_chart_remove(files);
  if (ok && input->in_series) series_extras_read(options.run_dir, input, err);
  return ok;
}

// The record of this report: its context and every cell of the series.
void report_record_build(ReportInput* input) {
  SeriesRecord& record = input->record;
  const Series& series = input->series;
  record.machine = machine_line();
  record.date = now_text();
  record.runs = series.runs;
  record.iterations = series.iterations;
  record.thread_list = series.thread_list;
  record.cells = series_cells(series, input->passes);
  cells_add_private(input->priv, &record.cells);
  cells_explain(input->traced, &record.cells);
}

void report_print(const ReportOptions& options, const ReportInput& input, std::ostream& out) {
  const Series& series = input.series;
  const SeriesRecord& record = input.record;
  out << "Machine: " << record.machine << "\n";
  if (input.in_series) {
    out << series_line(series.runs, options.run_dir + "/" + series_dir_name) << "\n";
    if (input.priv.present)
      out << private_series_line(input.priv.series.runs,
                                 options.run_dir + "/" + series_dir_name + "/" + series_private_dir_name)
          << "\n";
    if (record.has_startup) out << startup_line(record.startup, input.passes) << "\n";
  }
  if (input.passes.empty()) out << "\nThe results files hold no passes.\n";
  std::vector<const SeriesPass*> private_passes;
  for (size_t p = 0; p < input.passes.size(); ++p)
    private_passes.push_back(input.priv.present ? private_pass_of(input.priv, p, input.passes[p].n) : nullptr);
  ReportVerdicts verdicts =
      report_verdicts_decide(series, input.passes, input.in_series, input.priv.present ? &input.priv.series : nullptr,
                             private_passes, record, options.baseline.empty() ? nullptr : &input.baseline);
  for (size_t p = 0; p < input.passes.size(); ++p) {
    const SeriesPass& pass = input.passes[p];
    const SeriesPass* priv = private_passes[p];
    bool noisy = false;
    out << "\n"
        << (input.priv.present ? speedup_table_with_private(pass, series, priv, input.priv.series, &noisy)
                               : speedup_table(pass, series, &noisy));
    if (noisy) out << "\n" << noisy_footnote(series.runs);
    std::vector<RuntimeLinesState> states(1);
    states[0].series = &series;
    states[0].decided = runtime_decided(verdicts, p);
    states[0].reasons = verdict_reasons(input.traced, state_shared, pass.n, series.threads, states[0].decided);
    if (input.priv.present) {
      states[0].label = state_shared;
      const std::span<const Comparison> decided = private_decided(verdicts, p);
      states.push_back({state_private, &input.priv.series, decided,
                        verdict_reasons(input.traced, state_private, pass.n, series.threads, decided)});
    }
    std::string lines = input.in_series ? runtime_lines(states, verdicts_possible(verdicts)) : "";
    if (!lines.empty()) out << "\n" << lines;
    std::string time = time_table(pass.n, series.threads, variant_names, input.traced);
    if (!time.empty()) out << "\n" << time;
  }
  if (!options.baseline.empty())
    out << "\n"
        << baseline_compare(record, input.baseline, options.baseline, baseline_decided(verdicts),
                            verdicts_possible(verdicts));
  std::string family = verdict_family_line(verdicts);
  if (!family.empty()) out << "\n" << family;
  out << "\n";
}

// The exports asked for; 1 when one could not be written.
int exports_write(const ReportOptions& options, const SeriesRecord& record, std::ostream& out, std::ostream& err) {
  int status = 0;
  struct Export {
    const std::string* path;
    std::string (*text)(const SeriesRecord&);
  };
  for (const Export& e : {Export{&options.json, export_json}, Export{&options.csv, export_csv}}) {
    if (e.path->empty()) continue;
    if (write_or_say(*e.path, e.text(record), err))
      out << "Series written to " << *e.path << "\n";
    else
      status = 1;
  }
  return status;
}

}  // namespace

// Read every input, build the record, then write each output: the tables, the exports, the chart.
int report_run(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  std::string clash;
  if (!exports_check(options, &clash)) {
    err << "tv2report: " << clash << "\n";
    return 2;
  }
  ChartFiles files = chart_files(options.run_dir);
  ReportInput input;
  if (!report_input_read(options, files, &input, err)) return 1;
  report_record_build(&input);

  report_print(options, input, out);
  // After a stop signal nothing more is started; what is written stays (main ends by it).
  int status = stop_signal() != 0 ? 1 : exports_write(options, input.record, out, err);
  stale_chart_remove(files);
  if (status == 0) status = input.status;
  if (input.passes.empty() || stop_signal() != 0) return status;
  ChartExtra extra;
  if (input.priv.present) {
    extra.priv_series = &input.priv.series;
    extra.priv_passes = &input.priv.passes;
  }
  extra.traced = &input.traced;
  int chart = chart_draw(files, input.series, input.passes, input.record.machine, extra, out, err);
  return status != 0 ? status : chart;
}
