/*
 * Times whole process runs of the three benchmark programs and reduces them to medians.
 * startup_measure checks the programs and makes the copies, measure_copies runs these in rounds,
 * and run_timed takes the wall time of one child.
 */
#include "startup_time.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "child_process.h"
#include "fresh_copies.h"
#include "round_order.h"
#include "run_names.h"
#include "series_stats.h"

namespace {

// The order is relied on below: places 0, 1 and 2 are seq, tm1 and tm2 in the copies, the times
// and the medians.
const std::vector<std::string> startup_programs = {sequential_program, run_variant_tm1.parallel_program,
                                                   run_variant_tm2.parallel_program};

// One timed run of `program 1 0`, started as the driver starts it, its output sent to out_fd.
bool run_timed(const std::string& program, const std::string& label, int out_fd, double limit_s, double* ms,
               std::string* error) {
  ChildProcess child;
  child.program = program;
  child.args = {"1", "0"};
  // The label comes from the original program, not the copy, so messages name what the user knows.
  child.label = label + " 1 0";
  child.stdout_to = out_fd;
  child.limit_s = limit_s;
  child.fork_exec = true;
  auto start = std::chrono::steady_clock::now();
  bool ok = child_process_run(child, error);
  *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

bool measure_copies(const std::vector<std::string>& copies, int rounds, double limit_s, StartupFigures* figures,
                    std::string* error) {
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) {
    *error = std::string("cannot open /dev/null: ") + std::strerror(errno);
    return false;
  }
  std::vector<double> times[3];
  RoundOrder order = round_order_start(3);
  bool ok = true;
  for (int round = 0; ok && round < rounds; ++round) {
    for (size_t p : round_order_next(&order)) {
      double ms = 0;
      ok = run_timed(copies[p], startup_programs[p], null_fd, limit_s, &ms, error);
      // Leaves this round, and ok then ends the outer loop; figures stays untouched.
      if (!ok) break;
      times[p].push_back(ms);
    }
  }
  close(null_fd);
  if (!ok) return false;
  figures->rounds = rounds;
  // Reached only when every run succeeded. rounds must be at least 1, or these lists would be
  // empty.
  figures->seq_ms = stats_median(times[0]);
  figures->tm1_ms = stats_median(times[1]);
  figures->tm2_ms = stats_median(times[2]);
  return true;
}

}  // namespace

bool startup_measure(int rounds, StartupFigures* figures, std::string* error, double limit_s) {
  for (const std::string& program : startup_programs) {
    // Tested on the originals before copying, so that a missing or non-executable program is named
    // with its own reason.
    if (access(program.c_str(), X_OK) != 0) {
      *error = "cannot start " + program + ": " + std::strerror(errno);
      return false;
    }
  }
  FreshCopies copies;
  if (!fresh_copies_make(startup_programs, &copies, error)) return false;
  bool ok = measure_copies(copies.paths, rounds, limit_s, figures, error);
  // Removed whether or not the measurement succeeded.
  fresh_copies_remove(&copies);
  return ok;
}
