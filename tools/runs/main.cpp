// tv2runs [--traces R] [K]: a series of K runs of each driver and R rounds of traced runs,
// kept in runs/ for tv2report.
#include <cstdio>

#include "runs_args.h"
#include "runs_series.h"

int main(int argc, char** argv) {
  RunsArgs args;
  std::string error;
  if (!runs_args_parse(std::vector<std::string>(argv + 1, argv + argc), &args, &error)) {
    std::fprintf(stderr, "tv2runs: %s\n%s", error.c_str(), runs_usage);
    return 2;
  }
  int status = runs_series(args.runs, args.traces, stdout, stderr);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2runs: cannot write standard output\n");
    return 1;
  }
  return status;
}
