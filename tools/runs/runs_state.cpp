/*
 * Builds the two descriptions of where a series keeps its members, and moves the process into a
 * state's folder and back through a descriptor held on the starting folder.
 */
#include "runs_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "run_names.h"

RunsState runs_state_shared() {
  std::string runs = series_dir_name;
  return RunsState{state_shared, ".", runs, runs};
}

bool runs_state_private(RunsState* state, std::string* error) {
  std::error_code code;
  std::filesystem::path here = std::filesystem::current_path(code);
  if (code) {
    *error = "cannot tell this folder's path: " + code.message();
    return false;
  }
  std::string runs = (here / series_dir_name).string();
  *state = RunsState{state_private, private_run_dir, runs, runs + "/" + series_private_dir_name};
  return true;
}

bool runs_state_enter(const RunsState& state, int* home, std::string* error) {
  *home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (*home < 0) {
    *error = std::string("cannot hold this folder: ") + std::strerror(errno);
    return false;
  }
  if (chdir(state.run_dir.c_str()) != 0) {
    *error = "cannot enter " + state.run_dir + ": " + std::strerror(errno);
    // A failed enter leaves nothing open, so runs_state_leave belongs only after an enter that
    // succeeded.
    close(*home);
    return false;
  }
  return true;
}

int (*runs_state_fchdir)(int fd) = fchdir;

bool runs_state_leave(int home, std::string* error) {
  bool ok = runs_state_fchdir(home) == 0;
  if (!ok) *error = std::string("cannot come back to the run folder: ") + std::strerror(errno);
  // Closed whether or not the step back worked, so home must not be used again after this call.
  close(home);
  return ok;
}
