/*
 * Draws one strip of points per row as an inline SVG, all on one logarithmic axis, so equal
 * distances mean equal ratios between rates. A first walk over the rates finds the range, and x_of
 * then places points, medians and end labels alike.
 */
#include "strip_plot.h"

#include <algorithm>
#include <cmath>

#include "figure_text.h"
#include "html_text.h"

namespace {

// Two rows give a height of 4 + 26 + 12 = 42, with the strips centred at 10.5 and 23.5.
constexpr double width = 300, left = 34, right = 10, row_height = 13, top = 4, axis_height = 12;
constexpr double point_radius = 3.5;

std::string at(double value) { return fixed_text(value, 1); }

}  // namespace

std::string strip_plot(const std::vector<StripRow>& rows) {
  double low = 0, high = 0;
  for (const StripRow& row : rows)
    for (int64_t rate : row.rates) {
      // A logarithm needs a positive rate, so a single bad one gives up the whole picture. This
      // also leaves 0 free to mean "none yet" in low.
      if (rate <= 0) return "";
      low = low == 0 ? static_cast<double>(rate) : std::min(low, static_cast<double>(rate));
      high = std::max(high, static_cast<double>(rate));
    }
  if (!(low > 0)) return "";
  // A little room at both ends; a single rate gets an axis of ±10% around it.
  double from = std::log(low), to = std::log(high);
  // Equal rates would make the division in x_of one by zero. With the widened axis they land in
  // the middle, at x = 162.
  if (to - from < 1e-9) {
    from -= std::log(1.1);
    to += std::log(1.1);
  }
  const double pad = (to - from) * 0.04;
  from -= pad;
  to += pad;
  const double span = width - left - right;
  // The span is 300 - 34 - 10 = 256. With the 4% pads the lowest rate falls at about 43.5 and the
  // highest at 280.5.
  auto x_of = [&](double rate) { return left + (std::log(rate) - from) / (to - from) * span; };

  const double height = top + row_height * static_cast<double>(rows.size()) + axis_height;
  std::string out = "<svg class=\"strip\" width=\"" + at(width) + "\" height=\"" + at(height) + "\" viewBox=\"0 0 " +
                    at(width) + " " + at(height) + "\" role=\"img\">";
  for (size_t r = 0; r < rows.size(); ++r) {
    const StripRow& row = rows[r];
    const double y = top + row_height * (static_cast<double>(r) + 0.5);
    const std::string css = html_text(row.name);
    std::string name = row.name;
    if (row.failed > 0) name += " (" + std::to_string(row.failed) + " failed)";
    out += "<text class=\"name\" x=\"0\" y=\"" + at(y + 4) + "\">" + html_text(row.name) + "</text>";
    out += "<line class=\"rule\" x1=\"" + at(left) + "\" x2=\"" + at(width - right) + "\" y1=\"" + at(y) + "\" y2=\"" +
           at(y) + "\"/>";
    // A row without rates keeps its name and line but has no points or median to place.
    if (row.rates.empty()) continue;
    out += "<g class=\"" + css + "\"><title>" + html_text(name) + ": " +
           count_text(static_cast<int64_t>(row.rates.size()), "run", "runs") + ", median " +
           std::to_string(std::llround(row.median)) + "</title>";
    for (size_t i = 0; i < row.rates.size(); ++i)
      out += "<circle cx=\"" + at(x_of(static_cast<double>(row.rates[i]))) + "\" cy=\"" + at(y) + "\" r=\"" +
             at(point_radius) + "\"><title>" + html_text(row.name) + ": " + std::to_string(row.rates[i]) +
             " Dhrystones/s</title></circle>";
    const double mx = x_of(row.median);
    out += "<line class=\"median\" x1=\"" + at(mx) + "\" x2=\"" + at(mx) + "\" y1=\"" + at(y - 6) + "\" y2=\"" +
           at(y + 6) + "\"/></g>";
  }
  const double axis_y = top + row_height * static_cast<double>(rows.size()) + axis_height - 3;
  out += "<text class=\"axis\" x=\"" + at(x_of(low)) + "\" y=\"" + at(axis_y) + "\">" +
         std::to_string(std::llround(low)) + "</text>";
  // With one distinct rate both labels would fall on the same spot, so only the first is written.
  if (high > low)
    out += "<text class=\"axis end\" x=\"" + at(x_of(high)) + "\" y=\"" + at(axis_y) + "\">" +
           std::to_string(std::llround(high)) + "</text>";
  return out + "</svg>";
}
