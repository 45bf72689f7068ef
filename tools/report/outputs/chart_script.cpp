/*
 * Writes the data file and the gnuplot script of the scaling chart, both from the same model.
 * chart_data lays the curves out as numbered blocks, and chart_script refers to them by number,
 * which it works out from the lengths of the same curve lists. The script collects the plot
 * clauses of the rate and speedup panels first, then wraps them in the settings of a multiplot and
 * runs that text twice, once for PNG and once for SVG. A change to the blocks or their order
 * therefore has to be made in both functions.
 */
#include "chart_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "chart_curves.h"
#include "chart_explained.h"
#include "chart_style.h"
#include "figure_text.h"
#include "series_json.h"

ChartFiles chart_files(const std::string& run_dir) {
  std::string base = run_dir + "/tv2-scaling";
  return {base + ".dat", base + ".gp", base + ".png", base + ".svg"};
}

namespace {

// A state's curves as data blocks, with the state named after the variant in their comments;
// with before, the build before's beside the shared ones.
std::string curve_blocks(const ReportModel& model, const StateModel& state, const std::string& label,
                         bool before = false) {
  std::string out;
  // The curves are those of the state as it is now, even with before set; only the points are
  // swapped. The build before thus gets as many blocks as the shared state, in the same order, and
  // one with nothing measured still holds its place.
  for (const ChartCurve& c : chart_curves(model, state)) {
    out += "# " + model.variants[c.variant] + label + ", " + std::to_string(state.passes[c.pass].n) +
           " iterations: threads median min max speedup\n";
    for (size_t slot : state.slots.by_threads) {
      ChartPoint point = before ? chart_before_point(model, c.pass, c.variant, slot)
                                : chart_point(model, state, c.pass, c.variant, slot);
      out += std::to_string(state.threads[slot]) + " " + plot_number_text(point.median) + " " +
             plot_number_text(point.min) + " " + plot_number_text(point.max) + " " + plot_number_text(point.speedup) +
             "\n";
    }
    out += "\n\n";  // ends the gnuplot data block
  }
  return out;
}

}  // namespace

// The order is shared, private, ceiling, traced, before. With 4 shared curves, 2 private, 1
// ceiling and 2 traced, the blocks are 0-3, 4-5, 6, 7-8 and, for the build before, 9-12. The
// ceiling text is built first here but takes third place in the file.
std::string chart_data(const ReportModel& model) {
  std::string ceiling;
  for (size_t p : chart_ceiling_curves(model)) {
    ceiling += std::string("# ") + ceiling_name + ", " + std::to_string(model.priv.passes[p].n) +
               " iterations: threads speedup\n";
    for (size_t slot : model.priv.slots.by_threads)
      ceiling +=
          std::to_string(model.priv.threads[slot]) + " " + plot_number_text(chart_ceiling_point(model, p, slot)) + "\n";
    ceiling += "\n\n";
  }
  // The build before's blocks come last, so that a chart without it keeps its indexes.
  const std::string before =
      model.has_before ? curve_blocks(model, model.shared, std::string(" ") + before_name, true) : "";
  return curve_blocks(model, model.shared, "") + curve_blocks(model, model.priv, std::string(" ") + state_private) +
         ceiling + explained_chart_data(model, explained_curves(model)) + before;
}

std::string chart_script(const ChartFiles& files, const ReportModel& model) {
  const StateModel& shared = model.shared;
  const std::set<int32_t> ticks = chart_thread_ticks(model);
  std::string xtics;
  for (int32_t t : ticks) xtics += (xtics.empty() ? "" : ", ") + std::to_string(t);
  // Widens by a factor and not by a fixed step, because the axis is logarithmic: 1 to 8 threads
  // give about 0.67 to 12. The ticks are above 0, so the low end is too.
  double x_low = ticks.empty() ? 0.5 : *ticks.begin() / 1.5, x_high = ticks.empty() ? 2 : *ticks.rbegin() * 1.5;
  double s_low = 0, s_high = 0;
  chart_speedup_range(model, &s_low, &s_high);
  std::vector<ChartCurve> priv_all = chart_curves(model, model.priv);
  std::vector<size_t> ceilings = chart_ceiling_curves(model);
  std::vector<ExplainedCurve> traced = explained_curves(model);
  // Private lines or a third panel make the keys longer than the plain chart's: such a
  // chart gets fixed margins, so all its panels are as tall and the keys fill the room below.
  bool long_keys = !priv_all.empty() || !traced.empty();
  std::string size = !traced.empty() ? "2100,820" : long_keys ? "1500,820" : "1500,700";

  std::string runs = shared.runs == 1 ? "one run" : "median of " + std::to_string(shared.runs) + " runs";
  std::string data = gnuplot_quote(files.data);
  std::vector<ChartCurve> all = chart_curves(model, shared);
  auto title_of = [&](const ChartCurve& c) {
    return gnuplot_quote(model.variants[c.variant] + ", " + std::to_string(shared.passes[c.pass].n) + " iterations");
  };
  auto style_of = [&](const ChartCurve& c) {
    return " lw 2 pt " + chart_point_type(c.pass, false) + " ps 1.1 lc " +
           chart_colour(model.variants[c.variant], c.pass);
  };

  // Clauses are joined by a comma and a continued line, with "plot" before the first one only.
  // rate_plot stays empty without a shared curve; chart_draw asks for this script only when
  // chart_has_points has found one.
  std::string rate_plot, speedup_plot;
  for (size_t i = 0; i < all.size(); ++i) {
    std::string index = data + " index " + std::to_string(i);
    // The columns are threads, median, slowest and fastest, the order in which yerrorlines takes
    // x, y and the two ends of the bar.
    rate_plot += (rate_plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:2:3:4 with yerrorlines" +
                 style_of(all[i]) + " title " + title_of(all[i]);
    speedup_plot += (speedup_plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:5 with linespoints" +
                    style_of(all[i]) + " title " + title_of(all[i]);
  }
  // The build before, run in the same rounds: dashed, with open points, beside each shared line.
  if (model.has_before) {
    // Counts the blocks that chart_data puts ahead of these. Leaving out a group would draw
    // another group's rows under these titles, without an error from gnuplot.
    const size_t first = all.size() + priv_all.size() + ceilings.size() + traced.size();
    for (size_t i = 0; i < all.size(); ++i)
      rate_plot += ", \\\n     " + data + " index " + std::to_string(first + i) +
                   " using 1:2 with linespoints dt 2 lw 1.5 pt " + chart_point_type(all[i].pass, true) + " ps 1.1 lc " +
                   chart_colour(model.variants[all[i].variant], all[i].pass) + " title " +
                   gnuplot_quote(model.variants[all[i].variant] + " " + before_name + ", " +
                                 std::to_string(shared.passes[all[i].pass].n) + " iterations");
  }
  // The private lines: the measured upper bound, dash-dotted with open points.
  for (size_t i = 0; i < priv_all.size(); ++i) {
    // The pass is a place in the private state's own list, so its iterations come from model.priv
    // and not from shared.
    const ChartCurve& c = priv_all[i];
    const std::string& name = model.variants[c.variant];
    speedup_plot += (speedup_plot.empty() ? "plot " : ", \\\n     ") + data + " index " +
                    std::to_string(all.size() + i) + " using 1:5 with linespoints dt 4 lw 1.5 pt " +
                    chart_point_type(c.pass, true) + " ps 1.1 lc " + chart_colour(name, c.pass) + " title " +
                    gnuplot_quote(name + " " + state_private + ", " + std::to_string(model.priv.passes[c.pass].n));
  }
  // The ceiling, measured in the same series, is what the private points are held against; where
  // it is drawn, the ideal diagonal, which no program on a shared host reaches, is not.
  for (size_t i = 0; i < ceilings.size(); ++i) {
    const size_t p = ceilings[i];
    speedup_plot += (speedup_plot.empty() ? "plot " : ", \\\n     ") + data + " index " +
                    std::to_string(all.size() + priv_all.size() + i) +
                    " using 1:2 with linespoints lw 2.5 pt 4 ps 1.2 lc rgb '" + chart_ceiling_shade(i) + "' title " +
                    gnuplot_quote(std::string(ceiling_name) + ", " + std::to_string(model.priv.passes[p].n) +
                                  ": T sequential processes at once");
  }
  // The sequential line closes the command and is added without a separator, so both branches
  // leave one at the end. The else branch can start with a comma because the ceilings have already
  // put a clause there.
  if (ceilings.empty())
    speedup_plot += std::string(speedup_plot.empty() ? "plot " : ", \\\n     ") +
                    "x with lines dt 2 lw 1.5 lc rgb '#000000' title 'ideal (threads x sequential)', \\\n     ";
  else
    speedup_plot += ", \\\n     ";
  speedup_plot += "1 with lines dt 3 lw 1.5 lc rgb '#606060' title 'sequential'";

  std::string panels;
  // The four margins are left, right, bottom and top as fractions of the picture; the bottom
  // quarter is what holds the long keys.
  std::string layout = !traced.empty() ? "1,3 margins 0.045,0.99,0.25,0.85 spacing 0.05,0"
                       : long_keys     ? "1,2 margins 0.06,0.99,0.25,0.85 spacing 0.07,0"
                                       : "1,2";
  // The "\n" stands in double quotes because gnuplot does not read escapes in single quotes. With
  // noenhanced, an underscore in the machine's text does not turn into a subscript.
  panels += "set multiplot layout " + layout + " title 'Dhrystone 1 against threads, tm1 and tm2: " + runs +
            " per point'.\"\\n\"." + gnuplot_quote(model.machine) + " noenhanced\n";
  panels += "set logscale x 2\nset logscale y 10\n";
  // Names the ticks one by one, so that a count such as 6 or 12 gets its label on a base 2 axis.
  panels += "set xtics (" + xtics + ")\n";
  panels += "set xrange [" + plot_setting_text(x_low) + ":" + plot_setting_text(x_high) + "]\n";
  panels += "set xlabel 'Threads' noenhanced\n";
  panels += "set grid xtics ytics mytics\n";
  // Long keys go in two columns, which gnuplot only fits once told that it overestimates
  // the width of the text.
  panels += std::string("set key outside below center horizontal ") + (long_keys ? "maxcols 2 width -3" : "maxcols 3") +
            " Left reverse noenhanced\n";
  panels += std::string("set title 'Dhrystones per second: median, bars from the slowest run to the fastest'") +
            (model.has_before ? ".\"\\n\".'dashed: the build before, run in the same rounds'" : "") + " noenhanced\n";
  panels += "set ylabel 'Dhrystones per second' noenhanced\n";
  // Shows the number with its SI prefix, so 20000000 reads 20M.
  panels += "set format y '%.0s%c'\n";
  // Needed for the second run of this text: the speedup panel has fixed the y range by then, and
  // the SVG's rates would be drawn against it.
  panels += "set autoscale y\n";
  panels += rate_plot + "\n";
  panels += std::string("set title 'Speedup over the sequential run (medians)'") +
            (priv_all.empty()   ? ""
             : ceilings.empty() ? ".\"\\n\".'dash-dot: the private state, the measured upper bound'"
                                : ".\"\\n\".'dash-dot: the private state; black: the machine\'\'s ceiling for it, "
                                  "drawn instead of the ideal diagonal'") +
            " noenhanced\n";
  panels += "set ylabel 'Speedup' noenhanced\n";
  panels += "set format y '%g'\n";
  // The range is fixed from the measured speedups, so the ideal diagonal can run out of the top
  // without stretching the axis.
  panels += "set yrange [" + plot_setting_text(s_low) + ":" + plot_setting_text(s_high) + "]\n";
  panels += speedup_plot + "\n";
  // The traced blocks follow the shared, private and ceiling ones, and the sum is the index of the
  // first of them.
  if (!traced.empty())
    panels += explained_chart_panel(model, data, all.size() + priv_all.size() + ceilings.size(), traced);
  panels += "unset multiplot\n";

  std::string s;
  s += "set terminal pngcairo size " + size + " font 'sans,11'\n";
  s += "set output " + gnuplot_quote(files.png) + "\n";
  s += panels;
  s += "set terminal svg size " + size + " font 'sans,11' background '#ffffff'\n";
  s += "set output " + gnuplot_quote(files.svg) + "\n";
  s += panels;
  // Closes the SVG, so that the file is complete; the PNG was closed when the output was switched.
  s += "unset output\n";
  return s;
}
