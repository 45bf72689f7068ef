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

// The footnote under a table with a noisy cell.
std::string noisy_footnote(int runs);
