// The table of one pass: each variant's rates, speedups and efficiencies, every cell over the
// runs of the series; with the private state, each private row under its shared one.
#pragma once

#include <string>

#include "report_model.h"
#include "text_table.h"

// One row of the table: a place of the pass and its cell of each variant shown.
struct RateRow {
  std::string threads;                  // "seq" or the thread count
  const StateModel* state;              // whose pass the row is of
  std::vector<const ModelCell*> cells;  // per variant shown (rates_shown), null without a cell
};

// The variants with a column in the tables: those with runs in some state.
std::vector<size_t> rates_shown(const ReportModel& model);

// The rows of shared pass p: "seq" first, then each thread count; with the private state each
// shared row is followed by the row of the private pass beside it.
std::vector<RateRow> rate_rows(const ReportModel& model, size_t p);

// A row "seq" with the sequential rates and one row per parallel run, each variant present in a
// state with three columns. With the private state a State column tells the rows apart
// ("shared", "private"), the private pass being the one beside shared pass p (its rows show "-"
// without one). *noisy is set when some cell is noisy.
TextTable rates_grid(const ReportModel& model, size_t p, bool* noisy);

// The same in Markdown, under a heading naming the pass's iteration count.
std::string rates_table(const ReportModel& model, size_t p, bool* noisy);

// "200000 iterations": the heading of shared pass p.
std::string pass_heading(const ReportModel& model, size_t p);
