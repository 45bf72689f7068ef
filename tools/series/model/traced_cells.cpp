/*
 * Sums traced runs into two maps, one for parallel programs and one for the sequential program,
 * then turns each parallel cell's sums into figures set against the sequential sums of the same
 * state and n. Both maps share one five-part key, and the parallel map's order carries over into
 * the returned vector. traced_find relies on that order, so cells added or moved afterwards would
 * break its search.
 */
#include "traced_cells.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// state, program, n, threads, occurrence
using CellPlace = std::tuple<std::string, std::string, int32_t, int32_t, int>;

// The fields must stand in the same order as in the keys traced_cells builds, or the search
// compares by another order than the vector has.
CellPlace place_of(const TracedCell& cell) { return {cell.state, cell.variant, cell.n, cell.threads, cell.occurrence}; }

}  // namespace

TracedSet traced_cells(const std::vector<TracedRunInput>& traces) {
  std::map<CellPlace, TracedSums> parallel;
  std::map<CellPlace, SeqSums> sequential;
  for (const TracedRunInput& run : traces) {
    const TraceName& name = run.name;
    // A run the sums cannot take (past 2^63 ns) leaves its cell's sums as they were.
    if (name.program == sequential_name)
      seq_run_add(run.trace, run.iterations, &sequential[{name.state, name.program, name.n, 1, 0}]);
    else
      traced_run_add(run.trace, run.iterations,
                     &parallel[{name.state, name.program, name.n, name.threads, name.occurrence}]);
  }
  TracedSet set;
  for (const auto& [place, sums] : parallel) {
    // A refused run still creates its map entry, so a cell with no accepted run shows up here with
    // zero rounds.
    if (sums.rounds == 0) continue;
    const auto& [state, program, n, threads, occurrence] = place;
    // Sequential sums are filed under 1 thread and occurrence 0, so a cell with 8 threads and
    // occurrence 2 finds the same entry as one with 2 threads.
    auto seq = sequential.find(CellPlace{state, sequential_name, n, 1, 0});
    const SeqSums* seq_sums = seq != sequential.end() && seq->second.rounds > 0 ? &seq->second : nullptr;
    TracedCell cell;
    cell.state = state;
    cell.variant = program;
    cell.n = n;
    cell.threads = threads;
    cell.occurrence = occurrence;
    cell.figures = explained_figures(sums, seq_sums);
    cell.seq_rounds = seq_sums ? seq_sums->rounds : 0;
    // 200 ns of loop time with 150 ns of CPU time gives 0.25; CPU time above wall time gives 0,
    // not a negative share.
    if (seq_sums && seq_sums->loop_ns > 0)
      cell.seq_waiting_share = std::max<double>(0, static_cast<double>(seq_sums->loop_ns - seq_sums->loop_cpu_ns)) /
                               static_cast<double>(seq_sums->loop_ns);
    set.cells.push_back(cell);
  }
  return set;
}

const TracedCell* traced_find(const TracedSet& set, const std::string& state, const std::string& variant, int32_t n,
                              int32_t threads, int occurrence) {
  CellPlace wanted{state, variant, n, threads, occurrence};
  auto found = std::lower_bound(set.cells.begin(), set.cells.end(), wanted,
                                [](const TracedCell& cell, const CellPlace& place) { return place_of(cell) < place; });
  // lower_bound stops at the next larger place when the wanted one is absent, hence the equality
  // test. The pointer leads into set.cells and lasts only as long as that vector is unchanged.
  return found != set.cells.end() && place_of(*found) == wanted ? &*found : nullptr;
}
