// Figures as the tools print them, in one place: a figure of the same kind reads the same in
// every table, line, export and chart.
#pragma once

#include <cstdint>
#include <string>

// Three significant digits, never an exponent: 14.6, 256, 0.0570, 1.00; "0" for 0.
std::string significant_text(double value);

// A fixed number of decimals: fixed_text(1.23456, 3) is "1.235".
std::string fixed_text(double value, int decimals);

// a / b with three decimals; "-" unless both are above 0.
std::string ratio_text(double a, double b);

// A ratio as a sentence says it (tm2/tm1, now/baseline, a speedup, a share of the ceiling): three
// significant digits, 19.4 rather than the tables' 19.368; "-" unless above 0.
std::string rounded_ratio_text(double ratio);

// A share as a percentage with one decimal: 0.634 -> "63.4%".
std::string percent_text(double share);

// A time in nanoseconds with three significant digits and a unit: "250 ns", "2.50 us",
// "1.25 ms", "3.10 s".
std::string duration_text(double ns);

// Milliseconds with two decimals: "1.36 ms".
std::string ms_text(double ms);

// A median of whole numbers: whole, or half way between two ("4", "4.5").
std::string half_step_text(double value);

// A count and what it counts: count_text(1, "run", "runs") is "1 run", with 3 "3 runs".
std::string count_text(int64_t count, const char* one, const char* many);

// The value in its shortest form that reads back exactly, without an exponent unless
// it is beyond 64 characters that way (exports).
std::string exact_text(double value);

// A figure for gnuplot's data: every digit, and "NaN" (not drawn) unless above 0.
std::string plot_number_text(double value);

// A figure for gnuplot's script, in six significant digits ("%g").
std::string plot_setting_text(double value);

// "0.278" or "0.278 to 1.118", as text renders one figure.
template <typename Text>
std::string span_text(double low, double high, Text text) {
  return text(low) == text(high) ? text(low) : text(low) + " to " + text(high);
}
