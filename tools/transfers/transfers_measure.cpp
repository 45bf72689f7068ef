/*
 * Lists the CPUs open to the process and fills a square matrix by timing one ordered pair after
 * another through transfer_pair_measure. A stop signal or a refused pin ends the whole matrix, not
 * just the pair at hand.
 */
#include "transfers_measure.h"

#include <sched.h>

#include <cerrno>
#include <cstring>

#include "stop_signals.h"
#include "transfer_pair.h"

std::vector<int> transfers_cpus_usable(std::string* error) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) {
    *error = std::string("cannot read the CPUs this process may use: ") + std::strerror(errno);
    return {};
  }
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

TransfersStatus transfers_measure(const std::vector<int>& cpus, int round_trips, TransferMatrix* matrix) {
  *matrix = TransferMatrix();
  if (cpus.size() < 2) {
    matrix->unmeasured = cpus.empty() ? "no CPU is usable"
                                      : "only one CPU is usable (CPU " + std::to_string(cpus[0]) +
                                            "): no pair of cores to move a line between";
    return TRANSFERS_STATUS_UNMEASURED;
  }
  matrix->round_trips = round_trips;
  matrix->cpus = cpus;
  // Sized before the loop because each pair writes its time straight into its own element; the
  // diagonal keeps 0.0.
  matrix->ns.assign(cpus.size(), std::vector<double>(cpus.size(), 0.0));
  for (size_t from = 0; from < cpus.size(); ++from)
    for (size_t to = 0; to < cpus.size(); ++to) {
      // Both directions are timed separately, so 4 CPUs take 12 measurements.
      if (from == to) continue;
      // A stop can leave some pairs filled in, so the matrix is not to be used after this status.
      if (stop_signal() != 0) return TRANSFERS_STATUS_STOPPED;
      std::string error;
      PairStatus pair = transfer_pair_measure(cpus[from], cpus[to], round_trips, &matrix->ns[from][to], &error);
      if (pair == PAIR_STATUS_STOPPED) return TRANSFERS_STATUS_STOPPED;
      // The refusal may come after other pairs succeeded; resetting the matrix drops their times,
      // so it holds only the reason.
      if (pair == PAIR_STATUS_UNPINNED) {
        *matrix = TransferMatrix();
        matrix->unmeasured = "pinning refused: " + error;
        return TRANSFERS_STATUS_UNMEASURED;
      }
    }
  return TRANSFERS_STATUS_MEASURED;
}
