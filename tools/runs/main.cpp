// tv2runs [--traces R] [--limit SECONDS] [K]: a series of K runs of each driver and R rounds
// of traced runs, kept in runs/ for tv2report.
#include <cstdio>

#include "runs_args.h"
#include "runs_lock.h"
#include "runs_series.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
  stop_signals_start();
  ToolArgs args;
  int status = 0;
  if (!tool_args_read(runs_command, argc, argv, &args, &status)) return status;
  RunsOptions options;
  std::string error;
  if (!runs_args_take(args, &options, &error)) return tool_usage_error(runs_command, error);
  if (!runs_lock_take(&error)) {
    std::fprintf(stderr, "tv2runs: %s\n", error.c_str());
    return 1;
  }
  status = runs_series(options, stdout, stderr);
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2runs: cannot write standard output\n");
    status = 1;
  }
  stop_signals_end();
  return status;
}
