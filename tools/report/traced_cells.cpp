/*
 * Reduces a folder of trace files to one cell of figures per state, program, iteration count and
 * thread count. The file name decides which cell a trace belongs to, and the command inside it is
 * checked against that name and gives the iterations done. traced_read sums parallel and
 * sequential runs in separate maps and joins them only after the last file, because a parallel
 * cell's figures also draw on the sequential runs of its state and n. The lookups below then work
 * on the finished set.
 */
#include "traced_cells.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "int_text.h"
#include "series_files.h"

namespace {

// Empty parts are kept, so the result has at least one entry, and a double space in a command
// shifts the words after it.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The iterations the traced run did: T x P from its command "<program> T P ...", or n when the
// trace holds no command. False with *error when the command is not a run of the name's cell.
bool run_iterations(const Trace& trace, const TraceName& name, int64_t* iterations, std::string* error) {
  *iterations = name.n;
  if (trace.command.empty()) return true;
  std::vector<std::string> words = split(trace.command, ' ');
  int64_t threads = 0, per_thread = 0;
  if (words.size() < 3 || !int_text_parse(words[1], &threads) || !int_text_parse(words[2], &per_thread) ||
      per_thread < 0) {
    *error = "its command \"" + trace.command + "\" is not \"<program> <threads> <iterations per thread>\"";
    return false;
  }
  // Only the thread count must agree with the name. The product may differ from n: a command of 4
  // threads with 2 iterations each gives 8 even where the name says 10.
  if (threads != name.threads) {
    *error = "its command \"" + trace.command + "\" runs " + words[1] + " threads, its name says " +
             std::to_string(name.threads);
    return false;
  }
  *iterations = threads * per_thread;
  return true;
}

struct Entry {
  std::string path;
  TraceName name;
};

using CellKey = std::tuple<std::string, std::string, int32_t, int32_t>;  // state, program, n, threads

}  // namespace

TracedRead traced_read(const std::string& dir, TracedSet* set) {
  TracedRead read;
  *set = TracedSet();
  std::error_code fault;
  std::filesystem::directory_iterator entries(dir, fault);
  // set has been emptied by now, so this early return leaves no cells from an earlier call.
  if (fault) {
    read.errors.push_back(dir + ": cannot read the folder: " + fault.message());
    return read;
  }
  std::vector<Entry> found;
  for (const std::filesystem::directory_entry& entry : entries) {
    Entry e;
    e.path = dir + "/" + entry.path().filename().string();
    if (series_trace_name_parse(entry.path().filename().string(), &e.name))
      found.push_back(e);
    else
      read.notes.push_back(e.path + " is not named as a trace (" + series_trace_name_form + "); left out");
  }
  // A directory is listed in no specified order; sorting makes the notes, the errors and the order
  // of summing repeatable.
  std::sort(read.notes.begin(), read.notes.end());
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.name.state, a.name.program, a.name.n, a.name.threads, a.name.round) <
           std::tie(b.name.state, b.name.program, b.name.n, b.name.threads, b.name.round);
  });

  std::map<CellKey, TracedSums> parallel;
  std::map<CellKey, SeqSums> sequential;
  for (const Entry& e : found) {
    Trace trace;
    std::string error;
    int64_t iterations = 0;
    bool ok = trace_read(e.path, &trace, &error);
    if (!ok) {
      read.errors.push_back(error);
      continue;
    }
    CellKey key{e.name.state, e.name.program, e.name.n, e.name.threads};
    // The && keeps a trace with a refused command out of the sums. The [key] lookup creates the
    // entry before the run is accepted, so an entry can exist with no rounds.
    ok = run_iterations(trace, e.name, &iterations, &error) &&
         (e.name.program == sequential_name ? seq_run_add(trace, iterations, &sequential[key], &error)
                                            : traced_run_add(trace, iterations, &parallel[key], &error));
    if (!ok) read.errors.push_back(e.path + ": " + error);
  }

  for (const auto& [key, sums] : parallel) {
    // Skips cells for which no run was accepted.
    if (sums.rounds == 0) continue;
    const auto& [state, program, n, threads] = key;
    // Sequential sums are found only under a thread count of 1, the count in the names of those
    // traces.
    auto seq = sequential.find(CellKey{state, sequential_name, n, 1});
    // A null here means no usable sequential run; the cell is still made, with seq_rounds 0.
    const SeqSums* seq_sums = seq != sequential.end() && seq->second.rounds > 0 ? &seq->second : nullptr;
    TracedCell cell;
    cell.state = state;
    cell.variant = program;
    cell.n = n;
    cell.threads = threads;
    cell.figures = explained_figures(sums, seq_sums);
    cell.seq_rounds = seq_sums ? seq_sums->rounds : 0;
    set->cells.push_back(cell);
  }
  return read;
}

const TracedCell* traced_find(const TracedSet& set, const std::string& state, const std::string& variant, int32_t n,
                              int32_t threads) {
  // traced_read makes one cell per key, so the first match is the only one. The pointer holds as
  // long as set.cells is left unchanged.
  for (const TracedCell& cell : set.cells)
    if (cell.state == state && cell.variant == variant && cell.n == n && cell.threads == threads) return &cell;
  return nullptr;
}

bool traced_has_state(const TracedSet& set, const std::string& state) {
  for (const TracedCell& cell : set.cells)
    if (cell.state == state) return true;
  return false;
}

void cells_explain(const TracedSet& set, std::vector<CellRecord>* cells) {
  for (CellRecord& cell : *cells) {
    if (cell.seq) continue;
    // Occurrence plays no part in the lookup, so cells that repeat a thread count receive the same
    // figures.
    const TracedCell* traced = traced_find(set, cell.state, cell.variant, cell.n, cell.threads);
    cell.has_explained = traced != nullptr;
    // An untraced cell keeps whatever explained held before, so has_explained must be checked
    // first.
    if (traced) cell.explained = traced->figures;
  }
}
