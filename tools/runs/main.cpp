// tv2runs [K]: a series of K runs of each driver, kept in runs/ for tv2report.
#include <cstdio>

#include "runs_args.h"
#include "runs_series.h"

int main(int argc, char** argv) {
  int runs = 0;
  std::string error;
  if (!runs_args_parse(std::vector<std::string>(argv + 1, argv + argc), &runs, &error)) {
    std::fprintf(stderr, "tv2runs: %s\n%s", error.c_str(), runs_usage);
    return 2;
  }
  int status = runs_series(runs, stdout, stderr);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2runs: cannot write standard output\n");
    return 1;
  }
  return status;
}
