#include "traces_read.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "int_text.h"
#include "text_split.h"

namespace {

// The iterations the traced run did: T x P from its command "<program> T P ...", or n when the
// trace holds no command. False with *error when the command is not a run of the name's cell.
bool run_iterations(const Trace& trace, const TraceName& name, int64_t* iterations, std::string* error) {
  *iterations = name.n;
  if (trace.command.empty()) return true;
  std::vector<std::string> words = text_split(trace.command, ' ');
  int64_t threads = 0, per_thread = 0;
  if (words.size() < 3 || !int_text_parse(words[1], &threads) || !int_text_parse(words[2], &per_thread) ||
      per_thread < 0) {
    *error = "its command \"" + trace.command + "\" is not \"<program> <threads> <iterations per thread>\"";
    return false;
  }
  if (threads != name.threads) {
    *error = "its command \"" + trace.command + "\" runs " + words[1] + " threads, its name says " +
             std::to_string(name.threads);
    return false;
  }
  *iterations = threads * per_thread;
  return true;
}

// Whether where the time goes can be had from the trace: what adding it to its cell's sums needs.
bool usable(const TracedRunInput& run, std::string* error) {
  if (run.name.program == sequential_name) {
    SeqSums sums;
    return seq_run_add(run.trace, run.iterations, &sums, error);
  }
  TracedSums sums;
  return traced_run_add(run.trace, run.iterations, &sums, error);
}

}  // namespace

TracesRead traces_read(const std::string& dir, std::vector<TracedRunInput>* traces) {
  TracesRead read;
  traces->clear();
  std::error_code fault;
  std::filesystem::directory_iterator entries(dir, fault);
  if (fault) {
    read.errors.push_back(dir + ": cannot read the folder: " + fault.message());
    return read;
  }
  std::vector<TracedRunInput> found;
  for (const std::filesystem::directory_entry& entry : entries) {
    TracedRunInput run;
    run.path = dir + "/" + entry.path().filename().string();
    if (series_trace_name_parse(entry.path().filename().string(), &run.name))
      found.push_back(run);
    else
      read.notes.push_back(run.path + " is not named as a trace (" + series_trace_name_form + "); left out");
  }
  std::sort(read.notes.begin(), read.notes.end());
  auto order = [](const TracedRunInput& run) {
    const TraceName& n = run.name;
    return std::tie(n.state, n.program, n.n, n.threads, n.round);
  };
  std::sort(found.begin(), found.end(),
            [&](const TracedRunInput& a, const TracedRunInput& b) { return order(a) < order(b); });

  for (TracedRunInput& run : found) {
    std::string error;
    if (!trace_read(run.path, &run.trace, &error)) {
      read.errors.push_back(error);
      continue;
    }
    if (!run_iterations(run.trace, run.name, &run.iterations, &error) || !usable(run, &error)) {
      read.errors.push_back(run.path + ": " + error);
      continue;
    }
    traces->push_back(std::move(run));
  }
  return read;
}
