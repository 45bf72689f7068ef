/*
 * Formats figures it is handed into the two lines of text above the tables. The start-up line is
 * built in two steps, the times first and then a share that is added only when some pass gives a
 * sequential rate to compare with.
 */
#include "context_lines.h"

#include <cstdio>

#include "figure_text.h"
#include "series_stats.h"

std::string series_line(int runs, const std::string& dir) {
  return "Series: " + count_text(runs, "run", "runs") + " of each driver, interleaved (tm2, tm1, tm2, ...), from " +
         dir;
}

std::string startup_line(const StartupFigures& figures, const std::vector<SeriesPass>& passes) {
  std::string line = "Start-up: seq " + ms_text(figures.seq_ms) + ", tm1 " + ms_text(figures.tm1_ms) + ", tm2 " +
                     ms_text(figures.tm2_ms) + " (median of " + std::to_string(figures.rounds) +
                     " runs each of dry 1 0)";
  const SeriesPass* shortest = nullptr;
  for (const SeriesPass& pass : passes)
    if (pass.n > 0 && (!shortest || pass.n < shortest->n)) shortest = &pass;
  if (!shortest) return line;
  std::vector<int64_t> seq;
  for (const VariantPass& vp : shortest->variants)
    for (int64_t rate : stats_measured(vp.seq, shortest->n)) seq.push_back(rate);
  double rate = stats_median(seq);
  // Without a positive rate the division below has no meaning, so the line ends before the share.
  if (rate <= 0) return line;
  // n iterations at rate per second take n / rate seconds: 1000000 at 40000000 a second is 25 ms,
  // so a start-up of 0.5 ms prints as 2.0%.
  double run_ms = shortest->n / rate * 1e3;
  char share[128];
  std::snprintf(share, sizeof share, "; %.1f%% of the %d-iteration sequential run", 100 * figures.seq_ms / run_ms,
                static_cast<int>(shortest->n));
  return line + share;
}
