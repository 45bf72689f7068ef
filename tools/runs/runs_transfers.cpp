#include "runs_transfers.h"

#include "child_process.h"
#include "run_names.h"
#include "stop_signals.h"
#include "transfers_file.h"
#include "whole_file.h"

TransfersKept runs_transfers(const std::string& when, const std::string& name, int limit_s, std::FILE* out,
                             std::FILE* err) {
  const std::string path = std::string(series_dir_name) + "/" + name;
  std::fprintf(out, "\n=== line transfers between the cores %s the traced runs, not timed: %s %s ===\n", when.c_str(),
               transfers_program, path.c_str());
  std::fflush(out);
  file_remove_stale(path);
  ChildProcess child;
  child.program = transfers_program;
  child.args = {path};
  child.limit_s = limit_s;
  std::string error;
  if (child_process_run(child, &error)) return TRANSFERS_KEPT_MEASURED;
  // Its status 3 and a file that says why: the machine, not the tool, is at fault.
  TransferMatrix matrix;
  std::string read_error;
  const bool unmeasured = transfers_read(path, &matrix, &read_error) && !matrix.unmeasured.empty();
  if (unmeasured && stop_signal() == 0) return TRANSFERS_KEPT_UNMEASURED;
  file_remove_stale(path);
  if (stop_signal() != 0) return TRANSFERS_KEPT_STOPPED;
  std::fflush(out);
  std::fprintf(err, "tv2runs: line transfers %s the traced runs: %s\n", when.c_str(), error.c_str());
  return TRANSFERS_KEPT_FAILED;
}
