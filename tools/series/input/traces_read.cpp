#include "traces_read.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "figure_text.h"
#include "int_text.h"
#include "per_thread.h"
#include "shown_text.h"
#include "text_split.h"
#include "trace_check.h"

namespace {

// The program a traced run of the name's program starts, as its command names it.
std::string program_path(const std::string& program) {
  if (program == sequential_name) return sequential_program;
  for (const RunVariant& variant : run_variants)
    if (program == variant.name) return variant.parallel_program;
  return "";
}

// "vorna2tm2/dry" of "../vorna2tm2/dry": what names the program wherever it was started from (the
// private state's runs start it from their own folder).
std::string program_folder_and_name(const std::string& path) {
  size_t last = path.rfind('/');
  if (last == std::string::npos || last == 0) return path;
  size_t folder = path.rfind('/', last - 1);
  return folder == std::string::npos ? path : path.substr(folder + 1);
}

// The iterations the traced run did: T x P from its command "<program> T P", or n when the
// trace holds no command. False with *error when the command is not the run the driver makes
// for the name's cell: its program (by folder and name), T threads and P = n / T iterations each
// (1 and n for the sequential program).
bool run_iterations(const Trace& trace, const TraceName& name, int64_t* iterations, std::string* error) {
  *iterations = name.n;
  if (trace.command.empty()) return true;
  const std::string shown = "its command \"" + text_shown(trace.command, shown_text_limit, true) + "\"";
  std::vector<std::string> words = text_split(trace.command, ' ');
  int64_t threads = 0, per = 0;
  if (words.size() != 3 || !int_text_parse(words[1], &threads) || !int_text_parse(words[2], &per) || per < 0) {
    *error = shown + " is not \"<program> <threads> <iterations per thread>\"";
    return false;
  }
  if (threads != name.threads) {
    *error = shown + " runs " + words[1] + " threads, its name says " + std::to_string(name.threads);
    return false;
  }
  const bool seq = name.program == sequential_name;
  const std::string program = program_path(name.program);
  const int64_t expected_threads = seq ? 1 : name.threads,
                expected_per = seq ? name.n : per_thread(name.n, name.threads);
  if (program_folder_and_name(words[0]) != program_folder_and_name(program) || threads != expected_threads ||
      per != expected_per) {
    *error = shown + " is not the run of its name's cell, \"" + program + " " + std::to_string(expected_threads) + " " +
             std::to_string(expected_per) + "\"";
    return false;
  }
  *iterations = threads * per;
  return true;
}

// Whether where the time goes can be had from the trace: what adding it to its cell's sums
// needs, and for a parallel program one chunk per thread, as the region runs them.
bool usable(const TracedRunInput& run, std::string* error) {
  if (run.name.program == sequential_name) return seq_run_check(run.trace, error);
  if (!traced_run_check(run.trace, error)) return false;
  size_t chunks = trace_chunks(run.trace).size();
  if (chunks != static_cast<size_t>(run.name.threads)) {
    *error = "it holds " + count_text(static_cast<int64_t>(chunks), "chunk", "chunks") + " of a run of " +
             count_text(run.name.threads, "thread", "threads") + ", which runs one a thread";
    return false;
  }
  return true;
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
      read.notes.push_back(dir + "/" + text_shown(entry.path().filename().string()) + " is not named as a trace (" +
                           series_trace_name_form + "); left out");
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
      read.left_out.push_back(run.name);
      continue;
    }
    if (!run_iterations(run.trace, run.name, &run.iterations, &error) || !usable(run, &error)) {
      read.errors.push_back(run.path + ": " + error);
      read.left_out.push_back(run.name);
      continue;
    }
    traces->push_back(std::move(run));
  }
  return read;
}
