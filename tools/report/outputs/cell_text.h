// A cell's figures as the tables show them.
#pragma once

#include <cstdint>
#include <string>

#include "report_model.h"

// One run: its rate, or "failed". More: "median [min-max]" over the runs that did not fail,
// with "*" when noisy and a count of failed runs when some did. A pass of 0 iterations shows
// 0. *noisy is set when the cell is noisy.
std::string cell_text(const ModelCell& cell, bool* noisy);

// The median alone, rounded: "-" for a cell without runs, "failed" when every run failed.
std::string median_text(const ModelCell& cell);

// Speedup over the sequential rate and efficiency (speedup / threads), three decimals;
// "-" where there is nothing to divide by or the run failed.
std::string speedup_text(const ModelCell& cell);
std::string efficiency_text(const ModelCell& cell);

// The footnote under a table with a noisy cell, without its line end.
std::string noisy_footnote(int runs);

// A ceiling's speedup as the tables show it, three decimals, with "*" when its rounds are noisy
// (and *noisy set) and a count of failed rounds when some failed; "failed" when every one did.
std::string ceiling_speedup_text(const CellCeiling& ceiling, bool* noisy);

// A cell's share of its ceiling, three decimals; "-" where either measured nothing.
std::string ceiling_share_text(const CellCeiling& ceiling);

// The footnote under a table with ceiling columns: what the ceiling is, over how many rounds,
// and, when some row lies past the cores (past_cores), that it is then the ceiling of the cores;
// without its line end.
std::string ceiling_footnote(const ReportModel& model, bool past_cores);

// "tm1 5000000 iterations seq" or "... 8 threads"; "tm1 private ..." for the private state.
std::string cell_name(const CellKey& key);

// The variant as the tables name it: "tm1", or "tm1 private" for the private state.
std::string cell_variant_label(const CellKey& key);
