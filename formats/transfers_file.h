// The machine's line transfers: how long a written cache line takes to move from one core to
// another, for every ordered pair of the cores a series may use, measured by tv2transfers
// before and after the traced runs (run_names.h: runs/transfers.before.txt, .after.txt).
//
//   tv2 transfers 1
//   round-trips 20000
//   cpus 0 1 2
//   0 - 45.2 213.9
//   1 46.0 - 44.1
//   2 215.3 44.7 -
//
// After the heading, the round trips each pair was timed over, then the CPUs measured (their
// numbers, ascending, at least two), then one row per CPU in that order: the row's CPU, then
// the one-way time in nanoseconds from it to each CPU of the cpus line, with one decimal, and
// "-" for itself. Where nothing could be measured (one usable core, pinning refused) the file
// says so instead, and nothing follows:
//
//   tv2 transfers 1
//   unmeasured only one core is usable (CPU 3)
//
// Plain base-10 numbers, single spaces, a line end after every line.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* transfers_heading = "tv2 transfers 1";
// The longest one-way time a file may give, 1 s: anything longer is no line transfer.
inline constexpr double transfers_ns_max = 1e9;

struct TransferMatrix {
  std::string unmeasured;               // why nothing was measured; "" when it was
  int round_trips = 0;                  // per pair
  std::vector<int> cpus;                // ascending
  std::vector<std::vector<double>> ns;  // ns[from][to] by index into cpus, one way; 0 on the diagonal
};

// The matrix as text, in the format above.
std::string transfers_text(const TransferMatrix& matrix);

// Both return false with *error naming the file (and line, when reading) and the reason; a
// file that fails leaves *matrix as it was.
bool transfers_write(const std::string& path, const TransferMatrix& matrix, std::string* error);
bool transfers_read(const std::string& path, TransferMatrix* matrix, std::string* error);
