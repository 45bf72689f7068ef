// tv2report [--json FILE] [--csv FILE] [--html FILE] [--baseline FILE] [RUN_DIR]: the speedup
// tables and the scaling chart of a run folder, its series exported, compared and laid out as a page.
#include <iostream>

#include "report.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  stop_signals_start();
  ToolArgs args;
  int status = 0;
  if (!tool_args_read(report_command, argc, argv, &args, &status)) return status;
  ReportOptions options;
  std::string error;
  if (!report_args_take(args, &options, &error)) return tool_usage_error(report_command, error);
  status = report_run(options, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tv2report: cannot write standard output\n";
    status = 1;
  }
  // A stop signal while gnuplot drew: what was written stays, the chart is gone.
  stop_signals_end();
  return status;
}
