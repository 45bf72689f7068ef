/*
 * Times child processes one at a time and turns the recorded times into series that can be
 * compared. A batch first checks that each program can be executed, then makes the copies if
 * asked, and only then starts the rounds, which stop at the first failed run. Slot r of each
 * program's list belongs to round r, and the paired functions rely on that shared index.
 */
#include "timed_rounds.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "child_process.h"
#include "fresh_copies.h"
#include "int_text.h"
#include "round_order.h"
#include "series_stats.h"

bool timed_run_one(const std::string& path, const TimedProgram& program, int out_fd, TimedRun* run,
                   std::string* error) {
  ChildProcess child;
  child.program = path;
  // The program's argv must not be empty: its first entry is skipped here because path takes its
  // place, and the label below still uses it, so a run from a copy carries the program's own path.
  child.args.assign(program.argv.begin() + 1, program.argv.end());
  child.label = program.argv[0];
  for (size_t k = 1; k < program.argv.size(); ++k) child.label += " " + program.argv[k];
  child.stdout_to = out_fd;
  child.fork_exec = true;
  child.cpu_ms = &run->cpu_ms;
  const auto start = std::chrono::steady_clock::now();
  const bool ok = child_process_run(child, error);
  run->wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

bool timed_rounds_run(const std::vector<TimedProgram>& programs, int rounds, bool copies, TimedRounds* runs,
                      std::string* error) {
  std::vector<std::string> paths;
  for (const TimedProgram& program : programs) {
    // An empty argv never reaches access, so errno would mean nothing and ENOENT is reported
    // instead.
    if (program.argv.empty() || access(program.argv[0].c_str(), X_OK) != 0) {
      *error = "cannot start " + (program.argv.empty() ? program.name : program.argv[0]) + ": " +
               std::strerror(program.argv.empty() ? ENOENT : errno);
      return false;
    }
    paths.push_back(program.argv[0]);
  }
  FreshCopies fresh;
  if (copies) {
    if (!fresh_copies_make(paths, &fresh, error)) return false;
    paths = fresh.paths;
  }
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  bool ok = null_fd >= 0;
  if (!ok) *error = std::string("cannot open /dev/null: ") + std::strerror(errno);
  // Slots are sized before the loop, so rounds not reached after a failure stay at zero.
  runs->assign(programs.size(), std::vector<TimedRun>(static_cast<size_t>(rounds)));
  RoundOrder order = round_order_start(programs.size());
  for (int round = 0; ok && round < rounds; ++round) {
    for (size_t p : round_order_next(&order)) {
      ok = timed_run_one(paths[p], programs[p], null_fd, &(*runs)[p][static_cast<size_t>(round)], error);
      // This leaves only the current round; the ok in the outer condition ends the rest, and the
      // clean-up below still runs.
      if (!ok) break;
    }
  }
  if (null_fd >= 0) close(null_fd);
  fresh_copies_remove(&fresh);
  return ok;
}

std::vector<double> timed_walls(const std::vector<TimedRun>& runs) {
  std::vector<double> walls;
  for (const TimedRun& run : runs) walls.push_back(run.wall_ms);
  return walls;
}

std::vector<double> timed_cpus(const std::vector<TimedRun>& runs) {
  std::vector<double> cpus;
  for (const TimedRun& run : runs) cpus.push_back(run.cpu_ms);
  return cpus;
}

std::vector<double> paired_differences(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) out.push_back(a[k] - b[k]);
  return out;
}

std::vector<double> paired_ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> out;
  // A zero divisor gives 0 rather than dropping the round, so indexes stay aligned: {6, 3} over
  // {2, 0} gives {3, 0}.
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) out.push_back(b[k] != 0 ? a[k] / b[k] : 0);
  return out;
}

bool positive_arg(const char* tool, const char* what, const char* text, int* value) {
  if (int_text_parse(text, value) && *value > 0) return true;
  std::fprintf(stderr, "%s: %s must be a positive integer, not '%s'\n", tool, what, text);
  return false;
}

bool output_flushed(const char* tool) {
  if (std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "%s: cannot write standard output\n", tool);
  return false;
}
