// The table of one pass: each variant's rates, speedups and efficiencies, every cell over the
// runs of the series; with the private state on the same lists, each private row under its
// shared one; with the machine's ceiling, its speedup and each runtime's share of it.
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

// The variants with a column in the pass's table: those with runs in one of its states.
std::vector<size_t> rates_shown(const ReportModel& model, const PassView& view);

// The rows of the pass: "seq" first, then each thread count; in a shared pass with the private
// state beside it, each shared row is followed by the private pass's row at the same place.
std::vector<RateRow> rate_rows(const ReportModel& model, const PassView& view);

// What the footnotes under the table must explain.
struct RatesNotes {
  bool noisy = false;       // some cell or ceiling is noisy
  bool ceiling = false;     // the table has the ceiling's columns
  bool past_cores = false;  // some row's cell has more threads than the ceiling's cores
};

// A row "seq" with the sequential rates and one row per parallel run, each variant shown with
// three columns. In a shared pass with the private state beside it a State column tells the rows
// apart ("shared", "private"; the private rows show "-" without a private pass beside it). Where
// a private cell has a ceiling, two columns per variant follow: the ceiling's speedup over that
// variant's sequential runs, and the variant's share of it ("-" in other rows).
TextTable rates_grid(const ReportModel& model, const PassView& view, RatesNotes* notes);

// The same in Markdown, under the pass's heading.
std::string rates_table(const ReportModel& model, const PassView& view, RatesNotes* notes);

// "200000 iterations", and "200000 iterations, private state" for a private pass under a
// heading of its own.
std::string pass_heading(const PassView& view);
