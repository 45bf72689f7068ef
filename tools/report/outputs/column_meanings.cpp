/*
 * Looks up the one-line explanation of a report column by its heading. A leading variant name is
 * cut off first, so both variants' columns share one entry, and the rest is compared with a fixed
 * table from top to bottom. The comparison is exact, so a heading reworded in a table needs the
 * same change here, or its meaning comes back empty.
 */
#include "column_meanings.h"

#include "run_names.h"

namespace {

struct Meaning {
  const char* heading;
  const char* meaning;
};

// Headings are told apart by case: speedup is the ratio of median rates, Speedup the one derived
// from a traced run. Some formulas hang together. With a sequential iteration of 100 ns, a one-way
// time of 50 ns and a work per iteration of 3, Transfers per iteration is (3 - 1) x 100 / 50 = 4,
// and Predicted goes the other way, W = 1 + 4 x 50 / 100 = 3. With together at 0.5 the figure for
// the run is then 1 / (0.5 / 3 + 0.5) = 1.5.
constexpr Meaning meanings[] = {
    {"Threads", "runtime threads of the parallel run, each running one chunk of the loop; seq: the sequential program"},
    {"State",
     "shared: the benchmark's variables shared by every chunk, as Dhrystone defines them; private: each runtime "
     "thread works on its own copy"},
    {"Dhrystones/s",
     "the median rate of the cell's runs [the slowest run - the fastest]; * noisy: the fastest run more than 25% "
     "above the slowest"},
    {"speedup", "the median rate over the same runtime's median sequential rate"},
    {"efficiency", "speedup / threads"},
    {"ceiling",
     "the machine's ceiling over this runtime's sequential runs: T separate processes of the private sequential "
     "program started together, T the cell's threads up to the cores"},
    {"/ ceiling",
     "the runtime's median rate over the ceiling's: 1 means it gets what the machine gives when nothing is shared"},
    {"Runtime", "tm1: a kernel thread per runtime thread; tm2: finished kernel threads park and are reused"},
    {"Variant", "the runtime, and private for the private state"},
    {"Speedup",
     "cores busy / work per iteration: the sequential loop's time for as many iterations over the traced run's wall "
     "time"},
    {"Cores busy", "the chunks' CPU time over the run's wall time: 2 means two cores computed for the whole run"},
    {"Work per iteration",
     "the chunks' CPU time per iteration over the sequential loop's: 1 means an iteration costs what it costs alone"},
    {"No chunk running", "the share of the run outside every chunk"},
    {"before / between / after",
     "that share before the first chunk (start-up, region set-up), between chunks, and after the last (joins, the "
     "final-state check)"},
    {"Waiting for a core", "the share of the chunks' wall time spent off the CPU"},
    {"Cores used", "the distinct cores the chunks began or ended on (the median over the traced runs)"},
    {"Mean chunk", "the chunks' mean wall time; (inexact): under 1 us, near the clocks' resolution"},
    {"Iterations", "the iteration count of the pass"},
    {"now", "the median rate of this series"},
    {"baseline", "the median rate of the baseline's series"},
    {"now/baseline",
     "the ratio of the medians, then what its interval across the whole report says: faster or slower where the "
     "whole interval lies 5% or more beyond 1, the same where it lies within the margin, else not decided"},
    {"tm2/tm1", "the ratio of tm2's median rate to tm1's"},
    {"Verdict",
     "what the interval of tm2/tm1 across the whole report says: faster or slower where it leaves out 1, the same "
     "where it lies within the margin, else not decided; the interval holds its true ratio, with every other of "
     "the report, at least 9 times in 10"},
    {"Why, from the traced runs",
     "tm2's cores busy against tm1's, and what an iteration costs tm2 against tm1, from where the time goes"},
    {"Every run",
     "each run of tm1 and of tm2 as a point, on one log axis per row from the slowest run to the fastest; the bar "
     "is the median"},
    {"One-way time",
     "how long a written cache line takes to move between the cores the chunks ran on, the mean over their ordered "
     "pairs"},
    {"Transfers per iteration",
     "(work per iteration - 1) x the sequential iteration's time / the one-way time: the extra cost of an iteration "
     "in line transfers"},
    {"Machine-wide per iteration", "the run's wall time over all its iterations"},
    {"Against one transfer", "the machine-wide time per iteration over the one-way time"},
    {"Regime", "what paces the cell: one pair's line transfers, the shared lines every core queues on, or neither"},
    {"Timed", "right after: the run's pair measured at once after it; matrix: the matrices around the traced runs"},
    {"Pair", "fast or slow, by where the matrix's pairs part into two groups"},
    {"Together",
     "the share of the two chunks' CPU time they surely ran at once, every wait for a core counted inside "
     "their overlap"},
    {"Predicted",
     "at once W = 1 + the median transfers per iteration of the other 2-thread runs on pairs of its kind x this "
     "pair's one-way time / the sequential iteration's; for the run 1 / (together / W + 1 - together)"},
    {"Off by",
     "predicted over measured, less 1; apart: its chunks did not surely run at once long enough, and it is left "
     "out"},
};

}  // namespace

std::string column_meaning(const std::string& heading) {
  std::string kind = heading;
  for (const char* variant : {run_variant_tm1.name, run_variant_tm2.name}) {
    // The space belongs to the prefix, so "tm1 speedup" becomes "speedup", while a heading that
    // merely starts with the same letters, such as "tm2/tm1", keeps its whole text.
    const std::string prefix = std::string(variant) + " ";
    if (kind.rfind(prefix, 0) == 0 && kind != "tm2/tm1") kind = kind.substr(prefix.size());
  }
  // The first match wins, so a second entry with the same heading would never be reached. The
  // literal is copied into the returned string.
  for (const Meaning& m : meanings)
    if (kind == m.heading) return m.meaning;
  // An unknown heading is no error; the caller gets an empty string and can leave the explanation
  // out.
  return "";
}
