/*
 * Picks colours and point types for the chart's curves from a variant's name and a pass or curve
 * index, and quotes text for gnuplot. Each choice comes from a fixed table of four entries indexed
 * modulo 4, so a fifth pass looks like the first.
 */
#include "chart_style.h"

#include "run_names.h"

namespace {

std::string point_type(size_t pass) {
  static const int types[] = {7, 5, 9, 13};
  return std::to_string(types[pass % 4]);
}

}  // namespace

std::string gnuplot_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "''";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      out += ' ';
    else
      out += c;
  }
  return out + "'";
}

std::string chart_shade(const std::string& variant, size_t pass) {
  static const char* const tm1[] = {"#0d47a1", "#1e88e5", "#64b5f6", "#90a4ae"};
  static const char* const tm2[] = {"#c62828", "#ef6c00", "#f9a825", "#8d6e63"};
  // Only the name of run_variant_tm1 gets the blues; any other name falls through to the second
  // table.
  const char* const* shades = variant == run_variant_tm1.name ? tm1 : tm2;
  return shades[pass % 4];
}

std::string chart_ceiling_shade(size_t index) {
  static const char* const greys[] = {"#000000", "#4d4d4d", "#808080", "#a6a6a6"};
  return greys[index % 4];
}

std::string chart_colour(const std::string& variant, size_t pass) { return "rgb '" + chart_shade(variant, pass) + "'"; }

std::string chart_point_type(size_t pass, bool open) {
  // Each filled point type of gnuplot's is one above its open one.
  return open ? std::to_string(std::stoi(point_type(pass)) - 1) : point_type(pass);
}
