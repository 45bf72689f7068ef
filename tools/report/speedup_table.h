// The Markdown table of one pass: each variant's rates, speedups and efficiencies,
// every cell over the runs of the series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "series_cells.h"

// A cell as shown. One run: its rate, or "failed". More: "median [min-max]" over the runs
// that did not fail, with "*" when noisy and a count of failed runs when some did.
// A pass of 0 iterations shows 0. *noisy is set when the cell is noisy.
std::string cell_text(const std::vector<int64_t>& rates, int32_t n, bool* noisy);

// The median of the runs that did not fail; 0 when none did.
double cell_median(const std::vector<int64_t>& rates, int32_t n);

// Speedup over the sequential rate and efficiency (speedup / threads), three decimals;
// "-" where there is nothing to divide by or the run failed.
std::string speedup_text(double rate, double seq_rate);
std::string efficiency_text(double rate, double seq_rate, int32_t threads);

// A heading naming the pass's iteration count, then a row "seq" with the sequential
// rates and one row per parallel run. Only present variants get columns. *noisy is set
// when some cell is noisy.
std::string speedup_table(const SeriesPass& pass, const Series& series, bool* noisy);

// The footnote under a table with a noisy cell.
std::string noisy_footnote(int runs);
