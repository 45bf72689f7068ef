// tv2runs [--traces R] [--limit SECONDS] [K]: a series of K runs of each driver and R rounds
// of traced runs, kept in runs/ for tv2report.
#include <cstdio>

#include "runs_args.h"
#include "runs_lock.h"
#include "runs_series.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  stop_signals_start();
  RunsOptions options;
  std::string error;
  if (!runs_args_parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "tv2runs: %s\n%s", error.c_str(), runs_usage);
    return 2;
  }
  if (options.help) {
    std::fputs(runs_usage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!runs_lock_take(&error)) {
    std::fprintf(stderr, "tv2runs: %s\n", error.c_str());
    return 1;
  }
  int status = runs_series(options.runs, options.traces, stdout, stderr, options.limit_s);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2runs: cannot write standard output\n");
    status = 1;
  }
  stop_signals_end();
  return status;
}
