#include "startup_time.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "child_process.h"
#include "run_names.h"
#include "series_stats.h"

namespace {

const char* const startup_programs[] = {sequential_program, run_variant_tm1.parallel_program,
                                        run_variant_tm2.parallel_program};

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One timed run of `program 1 0`, its output sent to out_fd.
bool run_timed(const char* program, int out_fd, double* ms, std::string* error) {
  double start = now_ms();
  bool ok = child_process_run(program, {"1", "0"}, out_fd, std::string(program) + " 1 0", error);
  *ms = now_ms() - start;
  return ok;
}

}  // namespace

bool startup_measure(int rounds, StartupFigures* figures, std::string* error) {
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) {
    *error = std::string("cannot open /dev/null: ") + std::strerror(errno);
    return false;
  }
  std::vector<double> times[3];
  bool ok = true;
  for (int round = 0; ok && round < rounds; ++round) {
    for (int p = 0; ok && p < 3; ++p) {
      double ms = 0;
      ok = run_timed(startup_programs[p], null_fd, &ms, error);
      times[p].push_back(ms);
    }
  }
  close(null_fd);
  if (!ok) return false;
  figures->rounds = rounds;
  figures->seq_ms = stats_median(times[0]);
  figures->tm1_ms = stats_median(times[1]);
  figures->tm2_ms = stats_median(times[2]);
  return true;
}
