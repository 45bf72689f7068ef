#include "run_loop.h"

#include <cstdint>
#include <optional>

#include "child_run.h"
#include "clock.h"
#include "console.h"
#include "list_next.h"
#include "pass_messages.h"
#include "per_thread.h"
#include "rate.h"
#include "results_writer.h"
#include "signals.h"

namespace {

struct RunState {
  const DriverVariant* variant;
  ResultsWriter results;
  DriverList threads;
  PassMessages messages;  // of the current pass
  bool all_ok = true;
};

enum PassEnd {
  PASS_DONE,
  PASS_STOPPED,      // a stop signal came; the pass leaves no line
  PASS_LIST_FAILED,  // the thread list could not be read; the pass kept what it ran
};

// Times `path a b` and gives the rate of the total count n in *rate; a failed run has its
// message held for the end of the pass and the rate 0. False when a stop signal came:
// the run does not count.
bool timed_run(RunState* run, const char* path, int32_t a, int32_t b, int32_t n, long* rate) {
  if (signals_stop() != 0) return false;
  // Written out before the clock starts: a slow terminal or a pipe read late is no part
  // of the program's time.
  console_flush();
  if (signals_stop() != 0) return false;
  timeval start = {};
  time_get(&start);
  ChildResult result = child_run(path, a, b);
  timeval end = start;
  time_get(&end);
  if (signals_stop() != 0) return false;
  if (child_succeeded(result)) {
    *rate = rate_per_second(n, elapsed_us(start, end));
  } else {
    messages_add(&run->messages, run_failure_line(run->variant->name, path, a, b, child_failure(result)));
    run->all_ok = false;
    *rate = 0;
  }
  return true;
}

bool record_run(RunState* run, const char* path, int32_t a, int32_t b, int32_t n) {
  long rate = 0;
  if (!timed_run(run, path, a, b, n, &rate)) return false;
  results_writer_add_rate(&run->results, rate);
  console_rate(rate);
  return true;
}

PassEnd run_pass(RunState* run, int32_t n) {
  results_writer_begin_line(&run->results, n);
  // Opened anew every pass; a list that is not there just means no parallel runs.
  ListOpen opened = list_open(&run->threads, &run->messages);
  console_sequential_header();
  console_sequential_row(n);
  if (!record_run(run, sequential_program, 1, n, n)) {
    list_close(&run->threads);
    return PASS_STOPPED;
  }

  console_parallel_header(run->variant->parallel_banner);
  // Every pass runs the whole thread list; only repeats in a row are skipped.
  std::optional<int32_t> last_t;
  int32_t t = 0;
  ListStep step = opened == LIST_OPENED ? list_next(&run->threads, &t, &run->messages) : LIST_END;
  for (; step == LIST_COUNT; step = list_next(&run->threads, &t, &run->messages)) {
    if (last_t == t) continue;
    int32_t per = per_thread(n, t);
    console_parallel_row(t, per);
    if (!record_run(run, run->variant->parallel_program, t, per, n)) {
      list_close(&run->threads);
      return PASS_STOPPED;
    }
    last_t = t;
  }
  list_close(&run->threads);

  results_writer_end_line(&run->results);
  console_pass_end();
  messages_write(&run->messages);
  // Written out now, so a driver stopped in a later pass keeps this pass's line.
  if (!results_writer_flush(&run->results)) run->all_ok = false;
  return opened == LIST_UNREADABLE || step == LIST_FAILED ? PASS_LIST_FAILED : PASS_DONE;
}

// Whether the thread list can be read, if it is there at all.
bool thread_list_readable(RunState* run) {
  ListOpen opened = list_open(&run->threads, &run->messages);
  if (opened != LIST_OPENED) return opened == LIST_ABSENT;
  int32_t t = 0;
  ListStep step = list_next(&run->threads, &t, &run->messages);
  list_close(&run->threads);
  return step != LIST_FAILED;
}

int run_passes(RunState* run) {
  DriverList iterations{iteration_list_name, run->variant->name, {}, false};
  // The list first, its first count and whether the thread list can be read: run in the
  // wrong folder or with a list it cannot read, the driver must not wipe earlier results.
  if (list_open(&iterations, &run->messages) != LIST_OPENED) {
    console_open_failure("cannot open the input file", iteration_list_name);
    messages_write(&run->messages);
    return 1;
  }
  int32_t n = 0;
  ListStep step = list_next(&iterations, &n, &run->messages);
  bool threads_readable = thread_list_readable(run);
  messages_write(&run->messages);
  if (step == LIST_FAILED || !threads_readable) {
    list_close(&iterations);
    return 1;
  }
  if (!results_writer_open(&run->results, run->variant->results_file, run->variant->name)) {
    console_open_failure("cannot open the results file", run->variant->results_file);
    list_close(&iterations);
    return 1;
  }

  std::optional<int32_t> last_n;
  while (step == LIST_COUNT) {
    if (last_n != n) {
      PassEnd end = run_pass(run, n);
      if (end == PASS_STOPPED) {
        results_writer_drop_pending(&run->results);
        messages_write_at_stop(&run->messages);
        break;
      }
      last_n = n;
      // A thread list that could not be read would fail every later pass the same way.
      if (end == PASS_LIST_FAILED) {
        run->all_ok = false;
        break;
      }
    }
    step = list_next(&iterations, &n, &run->messages);
    messages_write(&run->messages);
  }
  if (step == LIST_FAILED) run->all_ok = false;
  list_close(&iterations);
  if (!results_writer_close(&run->results)) run->all_ok = false;
  return run->all_ok ? 0 : 1;
}

}  // namespace

int run_loop(const DriverVariant& variant) {
  RunState run{&variant, {}, {thread_list_name, variant.name, {}, false}, {}, true};
  int status = run_passes(&run);
  // A stopped driver writes nothing more to standard output, which may be what holds it up.
  if (signals_stop() != 0) return status;
  if (!console_finish(variant.name)) status = 1;
  return status;
}
