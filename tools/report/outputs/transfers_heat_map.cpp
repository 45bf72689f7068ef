/*
 * Draws the transfer matrix as a single SVG string. A first walk over the pairs finds the fastest
 * and slowest time; a second colours each square by where its time lies between them on a log
 * scale, and the legend shows the same two ends. transfers_heat_colour does the colouring and can
 * be called without a matrix.
 */
#include "transfers_heat_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "figure_text.h"
#include "html_text.h"

namespace {

// The square's side: the whole map within about 420 px, no square under 4 or over 22.
int square_px(size_t cpus) { return std::clamp(static_cast<int>(420 / std::max<size_t>(cpus, 1)), 4, 22); }

}  // namespace

// From green through yellow to red as share goes from 0 to 1.
std::string transfers_heat_colour(double share) {
  struct Rgb {
    double r, g, b;
  };
  const Rgb fast = {26, 152, 80}, middle = {254, 224, 139}, slow = {215, 48, 39};
  // A share outside 0 to 1 would push the channels past their end colours; clamped, each fits two
  // hex digits and the text fits its buffer.
  share = std::clamp(share, 0.0, 1.0);
  const Rgb& a = share < 0.5 ? fast : middle;
  const Rgb& b = share < 0.5 ? middle : slow;
  // Stretches the chosen half to 0 to 1. A share of 0.75 gives t = 0.5 between middle and slow:
  // 234.5 rounds to 235, with 136 and 89, so "#eb8859".
  const double t = share < 0.5 ? share * 2 : share * 2 - 1;
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
                static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
                static_cast<int>(std::lround(a.b + (b.b - a.b) * t)));
  return text;
}

namespace {

std::string number(double value) { return std::to_string(std::lround(value)); }

// Only text goes through html_text; anchor is put into the markup as it is, so pass a plain SVG
// keyword.
std::string text_at(double x, double y, const std::string& anchor, const std::string& text) {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"10\" fill=\"#555\">" + html_text(text) + "</text>";
}

}  // namespace

std::string transfers_heat_map(const TransferMatrix& matrix, double fast_below_ns) {
  const size_t count = matrix.cpus.size();
  // With fewer than two CPUs there is no pair, and least would stay 0 and be divided by below.
  if (count < 2) return "";
  // A least of 0 means no pair seen yet, which works as long as measured times are above 0.
  double least = 0, most = 0;
  for (size_t from = 0; from < count; ++from)
    for (size_t to = 0; to < count; ++to) {
      if (from == to) continue;
      const double ns = matrix.ns[from][to];
      least = least == 0 ? ns : std::min(least, ns);
      most = std::max(most, ns);
    }
  // 10 CPUs would get 42 px and are held to 22, 30 get 14, and 200 would get 2 and are raised to
  // 4, which makes that map 800 px wide.
  const int side = square_px(count);
  // Labels every CPU when the squares are wide enough for them, else every few.
  const size_t label_every = side >= 14 ? 1 : static_cast<size_t>(std::ceil(14.0 / side));
  // The margins hold the row labels on the left, the column labels on top and the legend below.
  const int left = 56, top = 40, map = side * static_cast<int>(count);
  const int width = left + map + 12, height = top + map + 46;
  std::string out = "<svg class=\"transfers\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"" +
                    html_text("one-way line transfer times between " + std::to_string(count) + " CPUs") + "\">";
  out += text_at(left + map / 2.0, 12, "middle", "to CPU");
  // Written out because text_at takes no transform; the text turns about its own anchor point, so
  // it stays centred beside the map.
  out += "<text x=\"12\" y=\"" + number(top + map / 2.0) +
         "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#555\" "
         "transform=\"rotate(-90 12 " +
         number(top + map / 2.0) + ")\">from CPU</text>";
  // For 42 CPUs a square is 10 px, 14 / 10 rounds up to 2, and every second CPU is labelled.
  for (size_t i = 0; i < count; i += label_every) {
    const double centre = side * (static_cast<double>(i) + 0.5);
    out += text_at(left + centre, top - 6, "middle", std::to_string(matrix.cpus[i]));
    out += text_at(left - 5, top + centre + 3.5, "end", std::to_string(matrix.cpus[i]));
  }
  // With all times equal the logarithm would be 0 and the share 0 / 0; a span of 1 makes each
  // share 0, the fast colour. With 25 and 100 as the ends, 50 gets log 2 / log 4 = 0.5, the middle
  // colour.
  const double span = most > least ? std::log(most / least) : 1;
  for (size_t from = 0; from < count; ++from)
    for (size_t to = 0; to < count; ++to) {
      // The diagonal gets a fixed grey and the word "itself", so its time is neither put through
      // the logarithm nor printed.
      const bool self = from == to;
      const double ns = matrix.ns[from][to];
      out += "<rect x=\"" + std::to_string(left + side * static_cast<int>(to)) + "\" y=\"" +
             std::to_string(top + side * static_cast<int>(from)) + "\" width=\"" + std::to_string(side) +
             "\" height=\"" + std::to_string(side) + "\" fill=\"" +
             (self ? std::string("#e6e6ea") : transfers_heat_colour(std::log(ns / least) / span)) + "\"><title>" +
             html_text("CPU " + std::to_string(matrix.cpus[from]) + " to CPU " + std::to_string(matrix.cpus[to]) +
                       ": " + (self ? std::string("itself") : fixed_text(ns, 1) + " ns")) +
             "</title></rect>";
    }
  // The legend: the scale's two ends and, when there are two groups, where they part.
  const int legend = top + map + 18;
  out += "<rect x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(legend) +
         "\" width=\"10\" height=\"10\" fill=\"" + transfers_heat_colour(0) + "\"></rect>";
  out += text_at(left + 14, legend + 9, "start", fixed_text(least, 1) + " ns");
  out += "<rect x=\"" + std::to_string(left + 96) + "\" y=\"" + std::to_string(legend) +
         "\" width=\"10\" height=\"10\" fill=\"" + transfers_heat_colour(1) + "\"></rect>";
  out += text_at(left + 110, legend + 9, "start", fixed_text(most, 1) + " ns");
  if (fast_below_ns > 0)
    out += text_at(left, legend + 24, "start", "fast under " + fixed_text(fast_below_ns, 1) + " ns, one way");
  return out + "</svg>";
}
