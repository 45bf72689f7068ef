// The runtimes side by side: per thread count, tm2 over tm1 and whether either is faster.
#pragma once

#include <string>

#include "series_cells.h"
#include "series_stats.h"

// "<subject> faster", "<subject> slower" or "no clear difference"; with no subject,
// "faster" or "slower".
std::string verdict_words(Verdict verdict, const std::string& subject);

// a / b with three decimals; "-" when either is 0.
std::string ratio_text(double a, double b);

// a against b as "<ratio>, <verdict>", or "-, nothing to compare" when either side
// has no run that measured something.
std::string compare_text(const std::vector<int64_t>& a, const std::vector<int64_t>& b, int32_t n,
                         const std::string& subject);

// One line per parallel run of the pass: tm2 / tm1 of the medians and the verdict.
// "" unless both variants are present.
std::string runtime_lines(const SeriesPass& pass, const Series& series);
