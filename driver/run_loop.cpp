#include "run_loop.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "child_run.h"
#include "clock.h"
#include "console.h"
#include "list_next.h"
#include "per_thread.h"
#include "rate.h"
#include "results_writer.h"

namespace {

// Runs `path a b`, which started at `start`, and gives the rate of the total count n;
// a failed run is reported and its rate is 0.
long timed_run(const DriverVariant& variant, const char* path, int32_t a, int32_t b, int32_t n,
               timeval start, bool* all_ok) {
  ChildResult result = child_run(variant.name, path, a, b);
  timeval end = start;
  time_get(&end);
  if (!child_succeeded(result)) {
    // A child that could not start has already said why.
    if (result.outcome != CHILD_NOT_STARTED)
      report_run_failure(variant.name, path, a, b, child_failure(result).c_str());
    *all_ok = false;
    return 0;
  }
  return rate_per_second(n, elapsed_us(start, end));
}

void record_rate(ResultsWriter* results, long rate) {
  results_writer_add_rate(results, rate);
  console_rate(rate);
}

}  // namespace

int run_loop(const DriverVariant& variant) {
  // The list first: run in the wrong folder, the driver must not wipe earlier results.
  std::ifstream iterations(iteration_list_name);
  if (!iterations) {
    console_open_failure("cannot open the input file", iteration_list_name);
    return 1;
  }
  ResultsWriter results;
  if (!results_writer_open(&results, variant.results_file, variant.name)) {
    console_open_failure("cannot open the results file", variant.results_file);
    return 1;
  }

  bool all_ok = true;
  std::optional<int32_t> last_n;
  int32_t n = 0;
  while (list_next(iterations, iteration_list_name, variant.name, &n)) {
    if (last_n == n) continue;
    results_writer_begin_line(&results, n);
    // Opened anew every pass; a missing list just means no parallel runs.
    std::ifstream threads(thread_list_name);
    console_sequential_header();

    timeval start = {};
    time_get(&start);
    console_sequential_row(n);
    record_rate(&results, timed_run(variant, sequential_program, 1, n, n, start, &all_ok));

    console_parallel_header(variant.parallel_banner);
    // Every pass runs the whole thread list; only repeats in a row are skipped.
    std::optional<int32_t> last_t;
    int32_t t = 0;
    while (threads && list_next(threads, thread_list_name, variant.name, &t)) {
      if (last_t == t) continue;
      int32_t per = per_thread(n, t);
      console_parallel_row(t, per);
      time_get(&start);
      record_rate(&results, timed_run(variant, variant.parallel_program, t, per, n, start, &all_ok));
      last_t = t;
    }

    results_writer_end_line(&results);
    console_pass_end();
    last_n = n;
    // Written out now, so a driver stopped in a later pass keeps this pass's line.
    if (!results_writer_flush(&results)) all_ok = false;
  }

  fflush(stdout);
  if (!results_writer_close(&results)) all_ok = false;
  return all_ok ? 0 : 1;
}
