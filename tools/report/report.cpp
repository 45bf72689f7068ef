#include "report.h"

#include <unistd.h>

#include "chart_draw.h"
#include "export_paths.h"
#include "exports_write.h"
#include "lock_holder.h"
#include "markdown_report.h"
#include "model_verdicts.h"
#include "report_input.h"
#include "report_model.h"
#include "stop_signals.h"
#include "transfers_chart.h"

// Read every input, build the model and decide its verdicts, then write each output from it:
// the Markdown report, the exports, the chart and the heat map.
int report_run(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  std::string clash;
  if (!exports_check(options, &clash)) {
    err << "tv2report: " << clash << "\n";
    return 2;
  }
  const ChartFiles files = chart_files(options.run_dir), heat = transfers_chart_files(options.run_dir);
  ReportInput input;
  InputWanted wanted{options.run_dir, options.baseline, options.margin_percent};
  // The report's own look at the lock, which it does not take: a series running in the folder
  // has a round in progress, whose runs are not failed.
  const pid_t holder = lock_holder(options.run_dir + "/" + runs_lock_name);
  if (holder != getpid()) wanted.running_pid = holder;
  switch (report_input_read(wanted, &input, err)) {
    case INPUT_READ: break;
    case INPUT_NO_BASELINE: return 1;
    case INPUT_NO_SERIES:
      chart_stale_remove(files);
      chart_stale_remove(heat);
      return 1;
  }
  ReportModel model = report_model_build(input);
  model_verdicts_decide(&model);

  out << markdown_report(model);
  // After a stop signal nothing more is started; what is written stays (main ends by it).
  int status = stop_signal() != 0 ? 1 : exports_write(options, model, out, err);
  chart_stale_remove(files);
  chart_stale_remove(heat);
  if (status == 0) status = input.status;
  if (model.shared.passes.empty() || stop_signal() != 0) return status;
  int chart = chart_draw(files, heat, model, out, err);
  return status != 0 ? status : chart;
}
