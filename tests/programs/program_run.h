// Runs a program to its end and keeps what it wrote, for tests of whole programs: the
// test-support library's process_run, with the status in one number.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int status;       // exit status, or 128 + signal number, or -1 if it could not be started
  std::string out;  // standard output
  std::string err;  // standard error
};

// folder is the program's working folder; the caller's own when empty.
ProgramRun run_program(const std::string& path, const std::vector<std::string>& args, const std::string& folder = "");
