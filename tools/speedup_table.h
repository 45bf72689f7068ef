// The Markdown table of one pass: each variant's rates, speedups and efficiencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "passes.h"

// A rate as shown: the number, or "failed" for a failed run (rate 0).
std::string rate_text(int64_t rate);

// Speedup over the sequential rate and efficiency (speedup / threads), three decimals;
// "-" where there is nothing to divide by or the run failed.
std::string speedup_text(int64_t rate, int64_t seq_rate);
std::string efficiency_text(int64_t rate, int64_t seq_rate, int32_t threads);

// A heading naming the pass's iteration count, then a row "seq" with the sequential
// rates and one row per parallel run (threads[i] is run i's thread count). Only
// present variants get columns.
std::string speedup_table(const Pass& pass, const std::vector<VariantResults>& variants,
                          const std::vector<int32_t>& threads);
