// Figures as the report prints them.
#pragma once

#include <string>

// Three significant digits, never an exponent: 14.6, 256, 0.0570, 1.00; "0" for 0.
std::string significant_text(double value);

// A share as a percentage with one decimal: 0.634 -> "63.4%".
std::string percent_text(double share);

// A time in nanoseconds with three significant digits and a unit: "250 ns", "2.50 us",
// "1.25 ms", "3.10 s".
std::string duration_text(double ns);

// The value in its shortest form that reads back exactly, without an exponent unless
// it is beyond 64 characters that way (exports).
std::string exact_text(double value);
