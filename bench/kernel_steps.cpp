// bench_kernel_steps INSTANCE ROUNDS NAME PROGRAM [NAME PROGRAM]...: where the start-up of
// `dry 1 0` goes, step by step, from the kernel's own record of each run. INSTANCE is a
// tracefs instance with the scheduler's and the system calls' events enabled (startup_steps.sh
// sets it up); every PROGRAM is a file named dry, so that its threads' lines begin "dry-".
// ROUNDS rounds, each running every program once in an order shuffled afresh. Per program
// the median of each step in microseconds, then each step against the first program's:
//   exec      execve until it returns in the new program
//   to thread from there to the first thread's creation (the static program's own set-up)
//   threads   from the first creation to exit_group (the threads' work, waits and joins)
//   stop      exit_group until the process's last thread exits
//   tear down the last exit until the parent is woken (the address space goes)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "round_order.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_kernel_steps";
constexpr size_t step_count = 5;
const char* const step_names[] = {"exec", "to thread", "threads", "stop", "tear down"};
const int widths[] = {8, 10, 9, 8, 10};

bool write_file(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

bool is_dry_task(const std::string& word) {
  if (word.rfind("dry-", 0) != 0 || word.size() == 4) return false;
  for (size_t k = 4; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  return true;
}

// The steps of one traced run, from the instance's trace.
bool steps_of(const std::string& trace_path, double steps[step_count]) {
  std::ifstream in(trace_path);
  double exec_in = 0, exec_out = 0, clone = 0, group = 0, last = 0, woken = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string task;
    if (!(words >> task) || !is_dry_task(task)) continue;
    double t = 0;
    for (std::string word; words >> word;) {
      if (word.size() > 1 && word.back() == ':' && word.find('.') != std::string::npos &&
          word.find_first_not_of("0123456789.:") == std::string::npos) {
        t = std::strtod(word.c_str(), nullptr) * 1e6;
        break;
      }
    }
    auto has = [&](const char* text) { return line.find(text) != std::string::npos; };
    if (has("sys_execve(") && exec_in == 0) exec_in = t;
    if (has("sys_execve ->") && exec_out == 0) exec_out = t;
    if (has("sys_clone3(") && exec_out != 0 && clone == 0) clone = t;
    if (has("sys_exit_group(") && group == 0) group = t;
    if (has("sched_process_exit:") && has("group_dead=true") && last == 0) last = t;
    if (has("sched_waking:") && last != 0 && woken == 0) woken = t;
  }
  if (exec_in == 0 || exec_out == 0 || clone == 0 || group == 0 || last == 0 || woken == 0) return false;
  const double s[step_count] = {exec_out - exec_in, clone - exec_out, group - clone, last - group, woken - last};
  for (size_t k = 0; k < step_count; ++k) steps[k] = s[k];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0;
  if (argc < 5 || argc % 2 == 0 || !positive_arg(tool, "ROUNDS", argv[2], &rounds)) {
    std::fputs("usage: bench_kernel_steps INSTANCE ROUNDS NAME PROGRAM [NAME PROGRAM]...\n", stderr);
    return 2;
  }
  const std::string instance = argv[1];
  std::vector<std::string> names, programs;
  for (int k = 3; k + 1 < argc; k += 2) {
    names.push_back(argv[k]);
    programs.push_back(argv[k + 1]);
  }
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::vector<std::vector<std::vector<double>>> steps(programs.size(), std::vector<std::vector<double>>(step_count));
  RoundOrder order = round_order_start(programs.size());
  int retraced = 0;
  for (int r = 0; r < rounds; ++r) {
    for (size_t p : round_order_next(&order)) {
      double s[step_count];
      // Now and then a run's trace lacks a step (up to 9 runs in 700 here under load, the
      // cause not found); such a run is traced again, up to three times.
      bool traced = false;
      for (int attempt = 0; attempt < 3 && !traced; ++attempt) {
        std::string error;
        ChildProcess child;
        child.program = programs[p];
        child.args = {"1", "0"};
        child.stdout_to = null_fd;
        child.fork_exec = true;
        const bool started = write_file(instance + "/trace", "") && write_file(instance + "/tracing_on", "1");
        const bool ok = started && child_process_run(child, &error);
        write_file(instance + "/tracing_on", "0");
        if (!ok) {
          std::fprintf(stderr, "%s: %s\n", tool,
                       started ? error.c_str() : ("cannot start tracing in " + instance).c_str());
          return 1;
        }
        traced = steps_of(instance + "/trace", s);
        if (!traced) ++retraced;
      }
      if (!traced) {
        std::fprintf(stderr, "%s: the trace of '%s 1 0' lacked one of its steps three times\n", tool,
                     programs[p].c_str());
        return 1;
      }
      for (size_t k = 0; k < step_count; ++k) steps[p][k].push_back(s[k]);
    }
  }
  if (null_fd >= 0) close(null_fd);
  std::vector<std::vector<double>> med(programs.size(), std::vector<double>(step_count));
  for (size_t p = 0; p < programs.size(); ++p)
    for (size_t k = 0; k < step_count; ++k) med[p][k] = stats_median(steps[p][k]);
  std::printf("dry 1 0, step by step from the kernel's trace: %d rounds, medians in us\n", rounds);
  std::printf("%-12s", "");
  for (size_t k = 0; k < step_count; ++k) std::printf(" %*s", widths[k], step_names[k]);
  std::printf(" %8s\n", "all");
  // A program's steps less base's (none when base is null), then their sum.
  auto row = [&](size_t p, const std::vector<double>* base) {
    std::printf("%-12s", names[p].c_str());
    double sum = 0;
    for (size_t k = 0; k < step_count; ++k) {
      const double d = med[p][k] - (base != nullptr ? (*base)[k] : 0);
      sum += d;
      std::printf(base != nullptr ? " %+*.0f" : " %*.0f", widths[k], d);
    }
    std::printf(base != nullptr ? " %+8.0f\n" : " %8.0f\n", sum);
  };
  for (size_t p = 0; p < programs.size(); ++p) row(p, nullptr);
  std::printf("\nagainst the %s, us (the sum of the steps' medians)\n", names[0].c_str());
  for (size_t p = 1; p < programs.size(); ++p) row(p, &med[0]);
  if (retraced > 0) std::printf("\n%d runs traced again: their first trace lacked a step\n", retraced);
  return output_flushed(tool) ? 0 : 1;
}
