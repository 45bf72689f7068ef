// Running one program as a child and waiting for it, without a shell in between. A stop
// signal to the tool is passed on to the child (stop_signals.h), and a child that runs
// past its time limit is stopped.
#pragma once

#include <string>
#include <vector>

struct ChildProcess {
  std::string program;            // its path, as it is started
  std::vector<std::string> args;  // after argv[0], which is the program
  std::string label;              // names it in messages; the program when empty
  int stdout_to = -1;             // when not -1, a descriptor that becomes its standard output
  std::string dir;                // its working folder; "" for the tool's own
  double limit_s = 0;             // its time limit in seconds; 0 for none
  double grace_s = 5;             // past the limit, seconds between SIGTERM and SIGKILL
  // Started as the driver starts a benchmark program, by fork and exec, rather than by
  // posix_spawn: timed start-ups then include what the driver's rates include, and the child
  // ends with the tool however the tool ends (it asks the kernel for that before its exec).
  bool fork_exec = false;
  double* cpu_ms = nullptr;  // when set, receives the CPU time it used, user and system (wait4)
};

// Runs the child and waits for it. True when it exited 0; otherwise *error says what happened,
// naming it by its label: it could not be started, exited non-zero, was killed by a signal, or
// "took longer than the limit of <limit> s" and was stopped (SIGTERM, then SIGKILL after its
// grace time). No descriptor of the tool's reaches it but its standard streams.
bool child_process_run(const ChildProcess& child, std::string* error);

// Runs count copies of the child at once, as one measurement: every one is started before
// any is waited for, in a process group of their own that a stop signal reaches whole, and
// *seconds is the time from before the first start until the last one ended. The limit
// holds for them together: past it, every one still running is stopped as above. True when
// every one exited 0; otherwise *error says what happened to the first that failed and how
// many more did. When one cannot be started, none is started after it and those that were
// are stopped (SIGKILL): what ran is no measurement.
bool child_process_run_together(const ChildProcess& child, int count, double* seconds, std::string* error);

// The same as child_process_run without a limit, in the tool's own folder.
bool child_process_run(const std::string& program, const std::vector<std::string>& args, int stdout_to,
                       const std::string& label, std::string* error);
