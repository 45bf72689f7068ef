#include "runs_series.h"

#include <string>
#include <vector>

#include "child_process.h"
#include "run_names.h"
#include "runs_folder.h"
#include "series_files.h"
#include "startup_time.h"
#include "stop_signals.h"

namespace {

bool startup_keep(std::FILE* out, std::string* error) {
  std::fprintf(out, "=== start-up: %d rounds of %s, %s, %s with 1 0 ===\n", runs_startup_rounds, sequential_program,
               run_variant_tm1.parallel_program, run_variant_tm2.parallel_program);
  std::fflush(out);
  StartupFigures figures;
  if (!startup_measure(runs_startup_rounds, &figures, error)) return false;
  std::fprintf(out, "start-up, median: seq %.3f ms, tm1 %.3f ms, tm2 %.3f ms\n", figures.seq_ms, figures.tm1_ms,
               figures.tm2_ms);
  return startup_write(std::string(series_dir_name) + "/" + series_startup_name, figures, error);
}

// One driver run under its heading; false with *error saying what went wrong.
bool driver_run(const std::string& variant, const std::string& driver, int run, int runs, int limit_s,
                std::FILE* out, std::string* error) {
  std::fprintf(out, "\n=== run %d of %d: %s ===\n", run, runs, driver.c_str());
  // Our heading must come before anything the driver writes to the same stream.
  std::fflush(out);
  if (!runs_results_hold(variant, error)) return false;
  ChildProcess child;
  child.program = "./" + driver;
  child.limit_s = limit_s;
  bool ok = child_process_run(child, error);
  std::string keep_error;
  if (!runs_results_keep(variant, run, &keep_error)) {
    *error = ok ? keep_error : *error + "; " + keep_error;
    return false;
  }
  return ok;
}

}  // namespace

int runs_series(int runs, std::FILE* out, std::FILE* err, int limit_s) {
  std::string error;
  if (!runs_folder_start(&error)) {
    std::fprintf(err, "tv2runs: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> failures;
  if (!startup_keep(out, &error)) {
    std::fflush(out);
    std::fprintf(err, "tv2runs: start-up: %s\n", error.c_str());
    failures.push_back("start-up");
  }
  std::string stopped_in = stop_signal() != 0 ? "the start-up" : "";
  for (int run = 1; run <= runs && stopped_in.empty(); ++run)
    for (const RunVariant& variant : run_variants) {
      bool ok = driver_run(variant.name, variant.driver, run, runs, limit_s, out, &error);
      // A stop signal ends the series here: what finished is kept, nothing more is started.
      if (stop_signal() != 0) stopped_in = "run " + std::to_string(run) + " of " + std::to_string(runs) + ": " + variant.driver;
      if (!ok) {
        std::string what = "run " + std::to_string(run) + " of " + std::to_string(runs) + ": " + variant.driver;
        std::fflush(out);
        std::fprintf(err, "tv2runs: %s: %s\n", what.c_str(), error.c_str());
        failures.push_back(what);
      }
      if (!stopped_in.empty()) break;
    }

  if (!stopped_in.empty()) {
    std::fflush(out);
    std::fprintf(err, "tv2runs: stopped by %s in %s; %s/ keeps what finished\n", stop_signal_name(stop_signal()).c_str(),
                 stopped_in.c_str(), series_dir_name);
    return 1;
  }
  std::fprintf(out, "\n=== series: %d run%s of each driver in %s/ ===\n", runs, runs == 1 ? "" : "s", series_dir_name);
  std::fflush(out);
  if (failures.empty()) return 0;
  std::string list;
  for (const std::string& what : failures) list += (list.empty() ? "" : ", ") + what;
  std::fprintf(err, "tv2runs: failed: %s\n", list.c_str());
  return 1;
}
