// Runs a program to its end and keeps what it wrote and how it ended, for tests of whole
// programs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a program is started. By default in the caller's folder, with standard input from
// /dev/null and the caller's environment.
struct ProcessStart {
  std::string folder;                        // working folder; the caller's own when empty
  std::optional<std::string> stdin_text;     // all of standard input
  std::vector<std::string> env;              // NAME=VALUE, each replacing NAME in the caller's environment
  std::string stdout_path;                   // when set, standard output goes there (say /dev/full), not to out
  std::function<void(pid_t)> while_running;  // when set, called with its pid once it started, before the wait
};

struct ProcessRun {
  bool started = false;  // else err says why it could not be started
  bool exited = false;   // it exited with status; else it was ended by term_signal
  int status = -1;
  int term_signal = 0;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs program (a path, not searched for) with args; its output goes to files of its own
// until it ends.
ProcessRun process_run(const std::string& program, const std::vector<std::string>& args, const ProcessStart& how = {});

// Waits for the child pid to end and records in run how it ended; run->started is set
// when it was waited for.
void process_wait(pid_t pid, ProcessRun* run);
