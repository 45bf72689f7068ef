// tv2transfers [--round-trips N] [--cpus LIST] FILE: the one-way transfer of a written cache
// line between every ordered pair of the CPUs this process may use, written to FILE.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "int_text.h"
#include "run_names.h"
#include "stop_signals.h"
#include "text_split.h"
#include "tool_args.h"
#include "transfers_file.h"
#include "transfers_measure.h"

namespace {

// Each pair of cores is timed from both ends, 20,000 round trips in all: the median of the
// batches then holds to a nanosecond or two, and 15 cores take about a second.
constexpr int round_trips_default = 10000;
// The option table's text states this limit in digits, so both must change together.
constexpr int round_trips_most = 10000000;

// main parses the value again without checking the result, so this must accept nothing that
// int_text_parse cannot read.
bool round_trips_accepted(const std::string& value) {
  int count = 0;
  return int_text_parse(value, &count) && count >= 1 && count <= round_trips_most;
}

// "0,3,12": CPU numbers between commas, ascending, at least two.
bool cpus_parse(const std::string& value, std::vector<int>* cpus) {
  cpus->clear();
  for (const std::string& word : text_split(value, ',')) {
    int cpu = 0;
    // Strictly ascending also rules out duplicates, which would pair a CPU with itself: "0,3,3"
    // fails at the second 3, leaving 0 and 3 in the list. The result is therefore usable only when
    // true is returned.
    if (!int_text_parse_plain(word, &cpu) || (!cpus->empty() && cpu <= cpus->back())) return false;
    cpus->push_back(cpu);
  }
  return cpus->size() >= 2;
}

// Uses the same parser as main and drops the list, so the check and the later use cannot disagree.
bool cpus_accepted(const std::string& value) {
  std::vector<int> cpus;
  return cpus_parse(value, &cpus);
}

// The names must match the strings main passes to tool_arg.
const ToolOption transfers_options[] = {
    {"--round-trips", "a whole number of round trips per pair from 1 to 10000000", round_trips_accepted},
    {"--cpus", "two or more CPU numbers, ascending, between commas (0,3,12)", cpus_accepted},
};

// The default count and the exit statuses are spelled out in this text, so a change to
// round_trips_default or to main's return values needs one here too.
const ToolCommand transfers_command = {
    "tv2transfers", "usage: tv2transfers [--round-trips N] [--cpus LIST] FILE\n",
    "  times the one-way transfer of a written cache line between every ordered pair of the\n"
    "  CPUs this process may use (two threads pinned to the pair pass a counter back and forth)\n"
    "  and writes the matrix to FILE\n"
    "  --round-trips N  round trips per ordered pair (default 10000)\n"
    "  --cpus LIST      these CPUs instead of those of the process's affinity\n"
    "  --               ends the options, for a FILE that starts with a dash\n"
    "  exit status: 0 measured; 3 nothing to measure (one usable CPU, a thread that cannot be\n"
    "  pinned), FILE says why; 1 FILE cannot be written or a stop signal came; 2 a usage error\n",
    transfers_options};

// Needs a measured matrix of at least two CPUs; with fewer, the list is empty and front() and
// back() are undefined.
void summary_print(const TransferMatrix& matrix, const std::string& path) {
  std::vector<double> all;
  // The diagonal is skipped because it holds zeros that were not timed and would become the
  // minimum.
  for (size_t from = 0; from < matrix.cpus.size(); ++from)
    for (size_t to = 0; to < matrix.cpus.size(); ++to)
      if (from != to) all.push_back(matrix.ns[from][to]);
  // Sorting gives the range and the median at once. The number of ordered pairs is always even,
  // and the upper of the two middle values is taken: 3 CPUs give 6 values, and index 3 is the
  // fourth smallest.
  std::sort(all.begin(), all.end());
  std::printf(
      "line transfers: %zu ordered pairs of %zu CPUs, %d round trips each: one way %.1f to %.1f ns, median "
      "%.1f ns, in %s\n",
      all.size(), matrix.cpus.size(), matrix.round_trips, all.front(), all.back(), all[all.size() / 2], path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  stop_signals_start();
  ToolArgs args;
  int status = 0;
  if (!tool_args_read(transfers_command, argc, argv, &args, &status)) return status;
  if (args.operands.empty()) return tool_usage_error(transfers_command, "FILE is missing");
  if (args.operands.size() > 1)
    return tool_usage_error(transfers_command, "one FILE only, not '" + args.operands[1] + "' as well");
  const std::string& path = args.operands[0];
  int round_trips = round_trips_default;
  // Without the option, the default stays in place.
  if (const std::string* given = tool_arg(args, "--round-trips")) int_text_parse(*given, &round_trips);
  std::vector<int> cpus;
  std::string error;
  // A given list is not compared with the process's affinity, so a CPU that cannot be pinned only
  // comes to light while measuring. An empty usable set ends the run here, but a single usable CPU
  // goes on, and transfers_measure gives the reason.
  if (const std::string* given = tool_arg(args, "--cpus"))
    cpus_parse(*given, &cpus);
  else if ((cpus = transfers_cpus_usable(&error)).empty()) {
    std::fprintf(stderr, "tv2transfers: %s\n", error.c_str());
    return 1;
  }
  TransferMatrix matrix;
  TransfersStatus measured = transfers_measure(cpus, round_trips, &matrix);
  // Handled before transfers_write is reached, so a stopped run leaves an earlier FILE as it was.
  if (measured == TRANSFERS_STATUS_STOPPED) {
    std::fprintf(stderr, "tv2transfers: stopped by %s; %s is not written\n", stop_signal_name(stop_signal()).c_str(),
                 path.c_str());
    stop_signals_end();
    return 1;
  }
  // An unmeasured matrix is written as well, because FILE has to carry the reason before the
  // special status is returned.
  if (!transfers_write(path, matrix, &error)) {
    std::fprintf(stderr, "tv2transfers: %s\n", error.c_str());
    return 1;
  }
  if (measured == TRANSFERS_STATUS_UNMEASURED) {
    std::printf("line transfers cannot be measured: %s (%s says so)\n", matrix.unmeasured.c_str(), path.c_str());
    return transfers_unmeasured_status;
  }
  summary_print(matrix, path);
  // Output to a file or pipe is buffered, so a full disk may show only at this flush; the matrix
  // is already in FILE by then.
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tv2transfers: cannot write standard output\n");
    return 1;
  }
  stop_signals_end();
  return 0;
}
