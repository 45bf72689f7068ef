/*
 * Runs a program through process_run and folds the outcome into one status.
 */
#include "program_run.h"

#include "process_run.h"

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args, const std::string& folder) {
  ProcessStart how;
  how.folder = folder;
  const ProcessRun run = process_run(path, args, how);
  // The exit status wins; otherwise a started program was ended by a signal, so signal 9 gives
  // 137.
  const int status = run.exited ? run.status : run.started ? 128 + run.term_signal : -1;
  return ProgramRun{status, run.out, run.err};
}
