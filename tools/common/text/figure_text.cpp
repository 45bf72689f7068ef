#include "figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string fixed_text(double value, int decimals) {
  // Room for every digit of any double with as many decimals as its smallest needs: a figure
  // is never cut off.
  char text[1100];
  std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 400));
  if (written.ec != std::errc()) return "-";
  return std::string(text, written.ptr);
}

std::string significant_text(double value) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : "-";
  // Decimals for three significant digits; rounding can carry into a fourth (9.996 -> 10.0),
  // so the digits are counted again from the rounded value.
  int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::fabs(value)))));
  std::string text = fixed_text(value, decimals);
  double rounded = std::strtod(text.c_str(), nullptr);
  if (rounded != 0) {
    int again = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::fabs(rounded)))));
    if (again < decimals) text = fixed_text(value, again);
  }
  return text;
}

std::string ratio_text(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  return fixed_text(a / b, 3);
}

std::string rounded_ratio_text(double ratio) { return ratio > 0 ? significant_text(ratio) : "-"; }

std::string percent_text(double share) { return fixed_text(100 * share, 1) + "%"; }

std::string duration_text(double ns) {
  struct Unit {
    double size;
    const char* name;
  };
  static const Unit units[] = {{1e9, " s"}, {1e6, " ms"}, {1e3, " us"}};
  for (const Unit& unit : units)
    if (ns >= unit.size) return significant_text(ns / unit.size) + unit.name;
  return significant_text(ns) + " ns";
}

std::string ms_text(double ms) { return fixed_text(ms, 2) + " ms"; }

std::string half_step_text(double value) {
  if (value == std::floor(value)) return std::to_string(static_cast<long long>(value));
  return std::to_string(static_cast<long long>(std::floor(value))) + ".5";
}

std::string count_text(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string exact_text(double value) {
  char text[64];
  // Without an exponent where that fits; a value too large or too small for it keeps one.
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (written.ec != std::errc()) written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string plot_number_text(double value) {
  if (!(value > 0)) return "NaN";
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string plot_setting_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}
