// Starting one benchmark program as a child process and waiting for it.
#pragma once

#include <string>

enum ChildOutcome {
  CHILD_EXITED,       // status holds its exit status
  CHILD_KILLED,       // status holds the signal that ended it
  CHILD_NOT_CREATED,  // error holds why fork (or its set-up) failed
  CHILD_NOT_STARTED,  // error holds why the program could not be started
};

struct ChildResult {
  ChildOutcome outcome = CHILD_EXITED;
  int status = 0;
  int error = 0;
};

// Runs `path a b` (path as given, never searched in PATH) and waits for it. The child
// shares standard output, so the caller writes it out first; the child never flushes the
// driver's buffers. The argument texts are made in the child. A stop signal that the
// driver receives meanwhile is passed on to it (signals.h), and it ends when the driver
// dies. If the program cannot be started, the child ends with status 127 and the reason
// comes back to the driver, which reports it.
ChildResult child_run(const char* path, int a, int b);

// A run counts only when its program started and exited with status 0.
bool child_succeeded(const ChildResult& result);

// What went wrong, e.g. "exit status 1", "killed by signal 9 (Killed)"; empty on success.
std::string child_failure(const ChildResult& result);

// The message of a failed run: "<driver>: <path> <a> <b>: <what>".
std::string run_failure_line(const char* driver_name, const char* path, int a, int b, const std::string& what);
