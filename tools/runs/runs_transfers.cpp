#include "runs_transfers.h"

#include "child_process.h"
#include "run_names.h"
#include "stop_signals.h"
#include "transfers_file.h"
#include "whole_file.h"

namespace {

// tv2transfers into path; true when it measured, or found nothing to measure and said so there.
bool transfers_run(const std::vector<std::string>& args, const std::string& path, int limit_s, std::string* error) {
  file_remove_stale(path);
  ChildProcess child;
  child.program = transfers_program;
  child.args = args;
  child.args.push_back(path);
  child.limit_s = limit_s;
  child.fork_exec = true;  // it ends with tv2runs, however tv2runs ends
  if (child_process_run(child, error)) return true;
  // Its status 3 and a file that says why: the machine, not the tool, is at fault.
  TransferMatrix matrix;
  std::string read_error;
  if (stop_signal() == 0 && transfers_read(path, &matrix, &read_error) && !matrix.unmeasured.empty()) return true;
  file_remove_stale(path);
  return false;
}

}  // namespace

TransfersKept runs_transfers(const std::string& when, const std::string& name, int limit_s, std::FILE* out,
                             std::FILE* err) {
  const std::string path = std::string(series_dir_name) + "/" + name;
  std::fprintf(out, "\n=== line transfers between the cores %s the traced runs, not timed: %s %s ===\n", when.c_str(),
               transfers_program, path.c_str());
  std::fflush(out);
  std::string error;
  if (transfers_run({}, path, limit_s, &error)) return TRANSFERS_KEPT;
  if (stop_signal() != 0) return TRANSFERS_KEPT_STOPPED;
  std::fflush(out);
  std::fprintf(err, "tv2runs: line transfers %s the traced runs: %s\n", when.c_str(), error.c_str());
  return TRANSFERS_KEPT_FAILED;
}

bool runs_pair_transfers(const Trace& trace, const std::string& path, int limit_s, std::string* error) {
  const std::vector<int> cores = trace_chunk_cores(trace);
  if (cores.size() != 2) return true;
  if (transfers_run({"--cpus", std::to_string(cores[0]) + "," + std::to_string(cores[1])}, path, limit_s, error))
    return true;
  *error = "the line transfers between its cores " + std::to_string(cores[0]) + " and " + std::to_string(cores[1]) +
           ": " + (stop_signal() != 0 ? std::string("stopped") : *error);
  return false;
}
