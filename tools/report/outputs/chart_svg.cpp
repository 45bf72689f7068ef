/*
 * Turns the report model into a block of inline SVG panels with log scales. Three builders collect
 * plain data, a Panel of Lines of Marks, and panel_svg turns that data into markup. chart_svg asks
 * for the thread ticks once and hands the same set to each panel, so their x axes agree. A value
 * of 0 stands for nothing measured, since a log axis has no place for it: it leaves a gap in a
 * line and does not count in value_range. A panel's y range has to be set before it is drawn.
 */
#include "chart_svg.h"

#include <algorithm>
#include <cmath>

#include "chart_curves.h"
#include "chart_explained.h"
#include "chart_style.h"
#include "figure_text.h"
#include "html_text.h"
#include "log_axis.h"
#include "series_json.h"
#include "svg_parts.h"

namespace {

// Three panels side by side fit the page at 1280 px; each is readable on its own where they wrap.
constexpr double panel_width = 392, plot_left = 56, plot_right = 14, plot_top = 44, plot_height = 236;
constexpr double axis_room = 42, key_row = 15, key_bottom = 6, mark_radius = 3.2;

enum LineDash { DASH_SOLID, DASH_DASHED, DASH_DASH_DOT, DASH_DOTTED };

// A point of a line, with a bar from low to high where both are above 0.
struct Mark {
  int32_t threads = 0;
  double value = 0, low = 0, high = 0;
  std::string title;
};

// The look and data of one curve. The name serves as hover title and key text; kind, variant,
// state and n become the group's data attributes. Ceiling lines leave variant empty.
struct Line {
  std::string name, colour, kind, variant, state;
  int32_t n = 0;
  LineDash dash = DASH_SOLID;
  bool open = false, square = false;
  double width = 2;
  std::vector<Mark> marks;  // fewest threads first; a value of 0 leaves a gap
};

struct Panel {
  std::string name, title, note, y_label;
  bool si_labels = false;  // 100k, 1M rather than 100000, 1000000
  double y_low = 0, y_high = 0;
  bool decades = true;  // widen the y range to whole powers of ten
  std::vector<Line> lines;
  std::string level_name, diagonal_name;  // the dotted level at 1, the ideal diagonal; "" for none
};

// Lengths alternate between stroke and gap: 9 3 2 3 draws 9, skips 3, draws 2, skips 3. A solid
// line has the empty string, and stroke_of leaves the attribute out for it.
const char* dash_array(LineDash dash) {
  switch (dash) {
    case DASH_DASHED: return "6 4";
    case DASH_DASH_DOT: return "9 3 2 3";
    case DASH_DOTTED: return "2 3";
    case DASH_SOLID: break;
  }
  return "";
}

// A power of ten as an axis labels it: 100k, 1M, 10M with si, else 0.01, 1, 100.
std::string power_text(double value, bool si) {
  static const struct {
    double size;
    const char* suffix;
  } units[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}};
  // Units run from largest to smallest, so the first that fits wins: 100000 misses G and M and
  // becomes 100k. The 1e-9 slack keeps a power computed a hair under 1000000 from being labelled
  // 1000k.
  if (si)
    for (const auto& unit : units)
      if (value >= unit.size * (1 - 1e-9)) return plot_setting_text(value / unit.size) + unit.suffix;
  return plot_setting_text(value);
}

// A line's look: its stroke and dashes.
std::string stroke_of(const std::string& colour, double width, LineDash dash) {
  std::string out = svg_attribute("stroke", colour) + svg_attribute("stroke-width", svg_number(width));
  if (dash != DASH_SOLID) out += svg_attribute("stroke-dasharray", dash_array(dash));
  return out;
}

// A point's mark at x, y: a circle, or the ceiling's square; open ones filled white. Its
// attributes, then what it holds.
std::string mark_svg(const Line& line, double x, double y, const std::string& extra, const std::string& inner) {
  const std::string end = inner.empty() ? "/>" : ">" + inner + (line.square ? "</rect>" : "</circle>");
  const std::string fill = svg_attribute("fill", line.open ? "#ffffff" : line.colour) +
                           svg_attribute("stroke", line.colour) + svg_attribute("stroke-width", "1.3");
  if (line.square)
    return "<rect" + extra + svg_attribute("x", svg_number(x - mark_radius)) +
           svg_attribute("y", svg_number(y - mark_radius)) + svg_attribute("width", svg_number(2 * mark_radius)) +
           svg_attribute("height", svg_number(2 * mark_radius)) + fill + end;
  return "<circle" + extra + svg_attribute("cx", svg_number(x)) + svg_attribute("cy", svg_number(y)) +
         svg_attribute("r", svg_number(mark_radius)) + fill + end;
}

// The rough width of a text of the axes' labels, to keep labels from running into each other.
double label_width(const std::string& text) { return 6.2 * static_cast<double>(text.size()); }

// Draws one panel from back to front, since later SVG elements paint over earlier ones: grid,
// frame, reference lines, curves, then the key below the plot. threads must not be empty, because
// its first and last elements set the ends of the x axis.
std::string panel_svg(const Panel& panel, const std::set<int32_t>& threads) {
  const double plot_right_x = panel_width - plot_right, plot_bottom = plot_top + plot_height;
  // Counts the same rows the key draws at the end, so that the picture is tall enough. Three lines
  // with a level and no diagonal make 4 rows: 280 + 42 + 4 x 15 + 6 = 388.
  size_t keys = panel.lines.size() + (panel.level_name.empty() ? 0 : 1) + (panel.diagonal_name.empty() ? 0 : 1);
  const double height = plot_bottom + axis_room + key_row * static_cast<double>(keys) + key_bottom;
  // A factor of 1.5 on both sides keeps the outermost marks off the frame: 1 to 16 threads give an
  // axis from about 0.67 to 24, and a single thread count still yields an axis of some width.
  const LogAxis x{*threads.begin() / 1.5, *threads.rbegin() * 1.5, plot_left, plot_right_x};
  // The bottom is given before the top because SVG's y grows downwards, so low values land at 280
  // and high ones at 44.
  const LogAxis y = panel.decades ? log_axis_decades(panel.y_low, panel.y_high, plot_bottom, plot_top)
                                  : LogAxis{panel.y_low, panel.y_high, plot_bottom, plot_top};

  std::string out = svg_open("chart", panel_width, height, panel.title, svg_attribute("data-panel", panel.name));
  out += svg_text(panel_width / 2, 15, "title", panel.title) + svg_text(panel_width / 2, 30, "note", panel.note);

  // The grid, the ticks and their labels.
  std::vector<double> minor;
  const std::vector<double> powers = log_axis_powers(y, &minor);
  for (double value : minor) {
    const double at = log_axis_at(y, value);
    out += svg_line(plot_left, at, plot_right_x, at, "grid minor");
  }
  for (double value : powers) {
    const double at = log_axis_at(y, value);
    out += svg_line(plot_left, at, plot_right_x, at, "grid y") +
           svg_text(plot_left - 5, at + 3.5, "tick y", power_text(value, panel.si_labels));
  }
  // Each thread count gets its grid line, but a label only where it starts at least 4 px right of
  // the last one drawn, which relies on the set's ascending order. The start value lets the first
  // label through. A two-digit label counts as 12.4 px wide, so one centred at 100 reaches 106.2
  // and the next may start at 110.2.
  double labelled_to = -1e9;
  for (int32_t t : threads) {
    const double at = log_axis_at(x, t);
    out += svg_line(at, plot_top, at, plot_bottom, "grid x");
    const std::string label = std::to_string(t);
    if (at - label_width(label) / 2 < labelled_to + 4) continue;  // too close to the last label
    out += svg_text(at, plot_bottom + 14, "tick x", label);
    labelled_to = at + label_width(label) / 2;
  }
  out += "<rect class=\"frame\"" + svg_attribute("x", svg_number(plot_left)) +
         svg_attribute("y", svg_number(plot_top)) + svg_attribute("width", svg_number(plot_right_x - plot_left)) +
         svg_attribute("height", svg_number(plot_height)) + "/>";
  out += svg_text((plot_left + plot_right_x) / 2, plot_bottom + 32, "label x", "Threads");
  const double label_y = plot_top + plot_height / 2;
  out += "<text class=\"label y\"" + svg_attribute("transform", "rotate(-90 14 " + svg_number(label_y) + ")") +
         svg_attribute("x", "14") + svg_attribute("y", svg_number(label_y)) + ">" + html_text(panel.y_label) +
         "</text>";

  // The reference lines, under the measured ones.
  if (!panel.level_name.empty() && y.low <= 1 && 1 <= y.high) {
    const double at = log_axis_at(y, 1);
    out += "<line class=\"level\"" + svg_attribute("x1", svg_number(plot_left)) +
           svg_attribute("x2", svg_number(plot_right_x)) + svg_attribute("y1", svg_number(at)) +
           svg_attribute("y2", svg_number(at)) + stroke_of("#606060", 1.5, DASH_DOTTED) + "/>";
  }
  if (!panel.diagonal_name.empty()) {
    // threads x sequential, as far as both axes reach
    const double from = std::max(x.low, y.low), to = std::min(x.high, y.high);
    if (from < to)
      out += "<line class=\"ideal\"" + svg_attribute("x1", svg_number(log_axis_at(x, from))) +
             svg_attribute("y1", svg_number(log_axis_at(y, from))) +
             svg_attribute("x2", svg_number(log_axis_at(x, to))) + svg_attribute("y2", svg_number(log_axis_at(y, to))) +
             stroke_of("#000000", 1.5, DASH_DASHED) + "/>";
  }

  for (const Line& line : panel.lines) {
    out += "<g class=\"line\"" + svg_attribute("data-kind", line.kind) + svg_attribute("data-variant", line.variant) +
           svg_attribute("data-state", line.state) + svg_attribute("data-iterations", std::to_string(line.n)) + ">" +
           svg_title(line.name);
    // The line broken where a place measured nothing.
    std::string points;
    size_t joined = 0;
    // Closes the current stretch of joined points and starts afresh. A stretch of one point draws
    // no polyline, only its mark later: values 5, 0, 7, 8 leave 5 alone and join 7 to 8.
    auto line_end = [&] {
      if (joined > 1)
        out += "<polyline fill=\"none\"" + stroke_of(line.colour, line.width, line.dash) +
               svg_attribute("points", points) + "/>";
      points.clear();
      joined = 0;
    };
    for (const Mark& mark : line.marks) {
      if (mark.value <= 0) {
        line_end();
        continue;
      }
      ++joined;
      points += (points.empty() ? "" : " ") + svg_number(log_axis_at(x, mark.threads)) + "," +
                svg_number(log_axis_at(y, mark.value));
    }
    // Flushes the last stretch, which no gap has closed.
    line_end();
    // A second pass, so that marks and bars lie over the line and an open mark's white fill hides
    // the stroke behind it.
    for (const Mark& mark : line.marks) {
      if (mark.value <= 0) continue;
      const double mx = log_axis_at(x, mark.threads), my = log_axis_at(y, mark.value);
      const std::string at = svg_attribute("data-threads", std::to_string(mark.threads));
      // Lines that set no low and high, such as the speedups, keep their 0 and get no bar.
      if (mark.low > 0 && mark.high > 0) {
        const double top = log_axis_at(y, mark.high), bottom = log_axis_at(y, mark.low);
        out += "<g class=\"bar\"" + at + stroke_of(line.colour, 1.2, DASH_SOLID) + ">" +
               svg_line(mx, top, mx, bottom, "") + svg_line(mx - 3, top, mx + 3, top, "") +
               svg_line(mx - 3, bottom, mx + 3, bottom, "") + "</g>";
      }
      out += mark_svg(line, mx, my, " class=\"mark\"" + at, svg_title(mark.title));
    }
    out += "</g>";
  }

  // The key: one row per line, then the reference lines.
  double key_y = plot_bottom + axis_room + key_row / 2;
  // Adds a row at key_y and then moves key_y down one row. The sample is an argument, built before
  // the body runs, so it and the name share the old key_y.
  auto key_row_svg = [&](const std::string& sample, const std::string& name) {
    out += "<g class=\"key\">" + sample + svg_text(plot_left + 30, key_y + 4, "", name) + "</g>";
    key_y += key_row;
  };
  for (const Line& line : panel.lines) {
    const double x0 = plot_left, x1 = plot_left + 24;
    key_row_svg("<line" + svg_attribute("x1", svg_number(x0)) + svg_attribute("x2", svg_number(x1)) +
                    svg_attribute("y1", svg_number(key_y)) + svg_attribute("y2", svg_number(key_y)) +
                    stroke_of(line.colour, line.width, line.dash) + "/>" + mark_svg(line, (x0 + x1) / 2, key_y, "", ""),
                line.name);
  }
  auto plain_sample = [&](const std::string& colour, LineDash dash) {
    return "<line" + svg_attribute("x1", svg_number(plot_left)) + svg_attribute("x2", svg_number(plot_left + 24)) +
           svg_attribute("y1", svg_number(key_y)) + svg_attribute("y2", svg_number(key_y)) +
           stroke_of(colour, 1.5, dash) + "/>";
  };
  // Colours and dashes repeat those given where the reference lines are drawn above; change both
  // together.
  if (!panel.diagonal_name.empty()) key_row_svg(plain_sample("#000000", DASH_DASHED), panel.diagonal_name);
  if (!panel.level_name.empty()) key_row_svg(plain_sample("#606060", DASH_DOTTED), panel.level_name);
  return out + "</svg>";
}

std::string place_text(int32_t threads) { return count_text(threads, "thread", "threads"); }

// The range of the values above 0 of the panel's lines (their bars among them), with 1 when
// with_one.
void value_range(Panel* panel, bool with_one) {
  // A low of 0 means no value seen yet, so the first value above 0 replaces it. With with_one both
  // start at 1: values 2 and 4 give 1 to 4. Without it, and without a value above 0, both ends
  // stay 0.
  double low = with_one ? 1 : 0, high = with_one ? 1 : 0;
  for (const Line& line : panel->lines)
    for (const Mark& mark : line.marks)
      for (double v : {mark.value, mark.low, mark.high})
        if (v > 0) {
          low = low == 0 ? v : std::min(low, v);
          high = std::max(high, v);
        }
  panel->y_low = low;
  panel->y_high = high;
}

// A state's measured lines: its rates with bars, or its speedups.
void state_lines(const ReportModel& model, const StateModel& state, bool rates, Panel* panel) {
  // Compares addresses, so the caller has to pass model.priv itself; a copy of it would be drawn
  // as the shared state.
  const bool priv = &state == &model.priv;
  for (const ChartCurve& c : chart_curves(model, state)) {
    Line line;
    line.variant = model.variants[c.variant];
    line.state = state.name;
    line.n = state.passes[c.pass].n;
    line.kind = rates ? "rate" : "speedup";
    line.colour = chart_shade(line.variant, c.pass);
    line.name = priv ? line.variant + " " + state_private + ", " + std::to_string(line.n)
                     : line.variant + ", " + std::to_string(line.n) + " iterations";
    if (priv) {
      line.dash = DASH_DASH_DOT;
      line.open = true;
      line.width = 1.5;
    }
    const std::string who =
        (priv ? line.variant + " " + state_private : line.variant) + ", " + std::to_string(line.n) + " iterations, ";
    // The marks keep this order and the polyline joins them as they come, so it must run from the
    // fewest threads to the most.
    for (size_t slot : state.slots.by_threads) {
      const ChartPoint point = chart_point(model, state, c.pass, c.variant, slot);
      Mark mark;
      mark.threads = state.threads[slot];
      if (rates) {
        mark.value = point.median;
        mark.low = point.min;
        mark.high = point.max;
        mark.title = who + place_text(mark.threads) + ": median " + std::to_string(std::llround(point.median)) +
                     " Dhrystones/s, runs from " + std::to_string(std::llround(point.min)) + " to " +
                     std::to_string(std::llround(point.max));
      } else {
        mark.value = point.speedup;
        mark.title = who + place_text(mark.threads) + ": speedup " + fixed_text(point.speedup, 3);
      }
      line.marks.push_back(mark);
    }
    panel->lines.push_back(line);
  }
}

Panel rates_panel(const ReportModel& model) {
  Panel panel;
  panel.name = "rates";
  panel.title = "Dhrystones per second";
  panel.note = "median; bars from the slowest run to the fastest";
  panel.y_label = "Dhrystones per second";
  panel.si_labels = true;
  state_lines(model, model.shared, true, &panel);
  // The build before, run in the same rounds: dashed, with open points, beside each shared line.
  if (model.has_before)
    for (const ChartCurve& c : chart_curves(model, model.shared)) {
      // The shared state's curves and slots also pick out the medians of the build before, so the
      // two lines of a pair have the same colour and thread counts. No low or high is set, so
      // these lines get no bars.
      Line line;
      line.variant = model.variants[c.variant];
      line.state = model.shared.name;
      line.n = model.shared.passes[c.pass].n;
      line.kind = before_name;
      line.colour = chart_shade(line.variant, c.pass);
      line.dash = DASH_DASHED;
      line.open = true;
      line.width = 1.5;
      line.name = line.variant + " " + before_name + ", " + std::to_string(line.n) + " iterations";
      for (size_t slot : model.shared.slots.by_threads) {
        Mark mark;
        mark.threads = model.shared.threads[slot];
        mark.value = chart_before_point(model, c.pass, c.variant, slot).median;
        mark.title = line.name + ", " + place_text(mark.threads) + ": median " +
                     std::to_string(std::llround(mark.value)) + " Dhrystones/s";
        line.marks.push_back(mark);
      }
      panel.lines.push_back(line);
    }
  // Has to follow the last push_back, since it reads the lines. The axis is then widened to whole
  // powers of ten: rates from 300000 to 4000000 get 100k to 10M.
  value_range(&panel, false);
  return panel;
}

Panel speedup_panel(const ReportModel& model) {
  Panel panel;
  panel.name = "speedup";
  panel.title = "Speedup over the sequential run";
  panel.y_label = "Speedup (medians)";
  state_lines(model, model.shared, false, &panel);
  state_lines(model, model.priv, false, &panel);
  // Each entry is an index into the private state's passes, while i picks the shade, so the first
  // ceiling is black whichever pass it belongs to.
  const std::vector<size_t> ceilings = chart_ceiling_curves(model);
  for (size_t i = 0; i < ceilings.size(); ++i) {
    const size_t p = ceilings[i];
    Line line;
    line.kind = ceiling_name;
    line.state = model.priv.name;
    line.n = model.priv.passes[p].n;
    line.colour = chart_ceiling_shade(i);
    line.square = true;
    line.open = true;
    line.width = 2.5;
    line.name = std::string(ceiling_name) + ", " + std::to_string(line.n) + ": T sequential processes at once";
    for (size_t slot : model.priv.slots.by_threads) {
      Mark mark;
      mark.threads = model.priv.threads[slot];
      mark.value = chart_ceiling_point(model, p, slot);
      mark.title = std::string(ceiling_name) + ", " + std::to_string(line.n) + " iterations, " +
                   count_text(mark.threads, "process", "processes") + " (at most the cores): speedup " +
                   fixed_text(mark.value, 3);
      line.marks.push_back(mark);
    }
    panel.lines.push_back(line);
  }
  const bool priv = model.priv.present && !chart_curves(model, model.priv).empty();
  panel.note = !priv              ? "medians of the shared state"
               : ceilings.empty() ? "dash-dot: the private state, the measured upper bound"
                                  : "dash-dot: the private state; black: the machine's ceiling";
  // The ceiling, measured in the same series, is what the private lines are held against; where
  // it is drawn, the ideal diagonal, which no program on a shared host reaches, is not.
  if (ceilings.empty()) panel.diagonal_name = "ideal (threads x sequential)";
  panel.level_name = "sequential";
  chart_speedup_range(model, &panel.y_low, &panel.y_high);
  // Uses the range filled in above as it stands; with decades left on, 0.8 to 12 would stretch to
  // 0.1 to 100.
  panel.decades = false;
  return panel;
}

Panel explained_panel(const ReportModel& model, const std::vector<ExplainedCurve>& curves) {
  Panel panel;
  panel.name = "explained";
  panel.title = "Where the time goes (traced runs)";
  panel.note = "cores busy, solid; work per iteration, dashed";
  panel.y_label = "Cores busy; work (sequential = 1)";
  for (const ExplainedCurve& c : curves) {
    // Each curve gives two lines of one colour: cores busy, solid with filled points, then work,
    // dashed with open ones.
    for (bool work : {false, true}) {
      Line line;
      line.variant = model.variants[c.variant];
      line.state = model.shared.name;
      line.n = model.shared.passes[c.pass].n;
      line.kind = work ? "work" : "busy";
      line.colour = chart_shade(line.variant, c.pass);
      line.name = line.variant + ", " + std::to_string(line.n) + (work ? ": work" : ": busy");
      line.dash = work ? DASH_DASHED : DASH_SOLID;
      line.open = work;
      for (const ExplainedPoint& point : explained_points(model, c)) {
        Mark mark;
        mark.threads = point.threads;
        mark.value = work ? point.work : point.busy;
        mark.title = line.variant + ", " + std::to_string(line.n) + " iterations, " + place_text(point.threads) +
                     (work ? ": work per iteration " : ": cores busy ") + significant_text(mark.value);
        line.marks.push_back(mark);
      }
      panel.lines.push_back(line);
    }
  }
  panel.level_name = "1: one core; sequential cost";
  // Takes in 1 so that the level line, which both measures are read against, is in range even when
  // the values all lie on one side of it.
  value_range(&panel, true);
  return panel;
}

}  // namespace

std::string chart_svg(const ReportModel& model) {
  // Returns before any panel is built, as panel_svg needs at least one thread count.
  if (!chart_has_points(model)) return "";
  const std::set<int32_t> threads = chart_thread_ticks(model);
  std::string out = "<div class=\"charts\">";
  out += panel_svg(rates_panel(model), threads) + panel_svg(speedup_panel(model), threads);
  const std::vector<ExplainedCurve> traced = explained_curves(model);
  if (!traced.empty()) out += panel_svg(explained_panel(model, traced), threads);
  return out + "</div>\n";
}
