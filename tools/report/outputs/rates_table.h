// The Markdown table of one pass: each variant's rates, speedups and efficiencies, every cell
// over the runs of the series; with the private state on the same lists, each private row under
// its shared one; with the machine's ceiling, its speedup and each runtime's share of it.
#pragma once

#include <string>

#include "report_model.h"

// A heading naming the pass's iteration count (and the private state, for a private pass under
// its own heading), then a row "seq" with the sequential rates and one row per parallel run,
// each variant present in a state with three columns. In a shared pass with the private state
// beside it a State column tells the rows apart ("shared", "private"; the private rows show "-"
// without a private pass beside it). Where a private cell has a ceiling, two columns per variant
// follow: the ceiling's speedup over that variant's sequential runs, and the variant's share of
// it ("-" in other rows). The notes say what
// the footnotes under it must explain.
struct RatesNotes {
  bool noisy = false;       // some cell or ceiling is noisy
  bool ceiling = false;     // the table has the ceiling's columns
  bool past_cores = false;  // some row's cell has more threads than the ceiling's cores
};
std::string rates_table(const ReportModel& model, const PassView& view, RatesNotes* notes);
