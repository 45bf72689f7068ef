// tv2report [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR]: the speedup tables
// and the scaling chart of a run folder, its series exported and compared.
#include <iostream>

#include "report.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  stop_signals_start();
  ReportOptions options;
  std::string error;
  if (!report_args_parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::cerr << "tv2report: " << error << "\n" << report_usage;
    return 2;
  }
  if (options.help) {
    std::cout << report_usage << report_help << std::flush;
    return std::cout ? 0 : 1;
  }
  int status = report_run(options, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tv2report: cannot write standard output\n";
    status = 1;
  }
  // A stop signal while gnuplot drew: what was written stays, the chart is gone.
  stop_signals_end();
  return status;
}
