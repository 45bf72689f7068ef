/*
 * Draws every row's runs on one shared log axis, so that positions compare between rows. A first
 * loop over the rates finds the axis's ends, and a second draws each row's name, rule, points and
 * median.
 */
#include "strip_plot.h"

#include <algorithm>
#include <cmath>

#include "figure_text.h"
#include "html_text.h"
#include "log_axis.h"
#include "svg_parts.h"

namespace {

constexpr double width = 300, left = 34, right = 10, row_height = 13, top = 4, axis_height = 12;
constexpr double point_radius = 3.5;

}  // namespace

std::string strip_plot(const std::vector<StripRow>& rows) {
  double low = 0, high = 0;
  for (const StripRow& row : rows)
    for (int64_t rate : row.rates) {
      // A logarithm needs a value above 0, so one such rate drops the whole picture. It also lets
      // 0 in low mean that no rate has been seen yet.
      if (rate <= 0) return "";
      low = low == 0 ? static_cast<double>(rate) : std::min(low, static_cast<double>(rate));
      high = std::max(high, static_cast<double>(rate));
    }
  if (!(low > 0)) return "";
  // A little room at both ends.
  const LogAxis axis = log_axis_around(low, high, 0.04, left, width - right);
  auto x_of = [&](double rate) { return log_axis_at(axis, rate); };

  // Two rows give 4 + 26 + 12 = 42 pixels, with their centres at 10.5 and 23.5.
  const double height = top + row_height * static_cast<double>(rows.size()) + axis_height;
  std::string out = svg_open("strip", width, height, "");
  for (size_t r = 0; r < rows.size(); ++r) {
    const StripRow& row = rows[r];
    const double y = top + row_height * (static_cast<double>(r) + 0.5);
    std::string name = row.name;
    if (row.failed > 0) name += " (" + std::to_string(row.failed) + " failed)";
    out += "<text class=\"name\" x=\"0\" y=\"" + svg_number(y + 4) + "\">" + html_text(row.name) + "</text>" +
           svg_line(left, y, width - right, y, "rule");
    // The row keeps its name and rule, but a median of 0 never reaches the logarithm.
    if (row.rates.empty()) continue;
    // The group's class colours its points and median line through the page's style.
    out += "<g" + svg_attribute("class", row.name) + ">" +
           svg_title(name + ": " + count_text(static_cast<int64_t>(row.rates.size()), "run", "runs") + ", median " +
                     std::to_string(std::llround(row.median)));
    for (int64_t rate : row.rates)
      out += "<circle cx=\"" + svg_number(x_of(static_cast<double>(rate))) + "\" cy=\"" + svg_number(y) + "\" r=\"" +
             svg_number(point_radius) + "\">" + svg_title(row.name + ": " + std::to_string(rate) + " Dhrystones/s") +
             "</circle>";
    const double mx = x_of(row.median);
    out += svg_line(mx, y - 6, mx, y + 6, "median") + "</g>";
  }
  const double axis_y = top + row_height * static_cast<double>(rows.size()) + axis_height - 3;
  out += svg_text(x_of(low), axis_y, "axis", std::to_string(std::llround(low)));
  // With a single rate this label would only repeat the first.
  if (high > low) out += svg_text(x_of(high), axis_y, "axis end", std::to_string(std::llround(high)));
  return out + "</svg>";
}
