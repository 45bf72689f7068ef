// tv2report [--json FILE] [--csv FILE] [--baseline FILE] [RUN_DIR]: the speedup tables
// and the scaling chart of a run folder, its series exported and compared.
#include <iostream>

#include "report.h"

int main(int argc, char** argv) {
  ReportOptions options;
  std::string error;
  if (!report_args_parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::cerr << "tv2report: " << error << "\n" << report_usage;
    return 2;
  }
  int status = report_run(options, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
