// Starting one benchmark program as a child process and waiting for it.
#pragma once

#include <string>

enum ChildOutcome {
  CHILD_EXITED,       // status holds its exit status
  CHILD_KILLED,       // status holds the signal that ended it
  CHILD_NOT_CREATED,  // error holds why fork (or its set-up) failed
  CHILD_NOT_STARTED,  // error holds why exec failed; the child has said so on stderr
};

struct ChildResult {
  ChildOutcome outcome = CHILD_EXITED;
  int status = 0;
  int error = 0;
};

// Flushes stdout, then runs `path a b` (path as given, never searched in PATH) and waits
// for it. The argument texts are made in the child. If the program cannot be started, the
// child writes one line on stderr, prefixed with driver_name, and ends with status 127.
ChildResult child_run(const char* driver_name, const char* path, int a, int b);

// A run counts only when its program started and exited with status 0.
bool child_succeeded(const ChildResult& result);

// What went wrong, e.g. "exit status 1", "killed by signal 9 (Killed)"; empty on success.
std::string child_failure(const ChildResult& result);

// The one stderr line of a failed run: "<driver>: <path> <a> <b>: <what>\n".
void report_run_failure(const char* driver_name, const char* path, int a, int b, const char* what);
