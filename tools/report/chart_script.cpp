/*
 * Turns the measured series into a gnuplot data file and the script that draws it as PNG and SVG.
 * Data and script are built by separate calls that must agree on the block numbers: shared curves
 * first, then private ones, then traced ones. Both get their lists from the same helpers with the
 * same arguments, so they must be given the same series, passes and extras. A point goes from the
 * raw rates through point_of to a median, its range and a speedup, and a value of 0 marks what was
 * not measured.
 */
#include "chart_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "chart_explained.h"
#include "figure_text.h"
#include "series_stats.h"

namespace {

struct Point {
  double median = 0, min = 0, max = 0, speedup = 0;  // 0: nothing measured
};

// Parallel runs with threads > 0, in order of threads (list order among equals).
std::vector<size_t> drawn_runs(const std::vector<int32_t>& threads) {
  // The result holds places in the list and not thread counts, because the rates are stored by
  // run. For threads 4, 0, 1, 4 it is 2, 0, 3.
  std::vector<size_t> runs;
  for (size_t i = 0; i < threads.size(); ++i)
    if (threads[i] > 0) runs.push_back(i);
  std::stable_sort(runs.begin(), runs.end(), [&](size_t a, size_t b) { return threads[a] < threads[b]; });
  return runs;
}

// The fields stay 0 if the variant has no results for this pass or none of the run's rates was
// measured.
Point point_of(const SeriesPass& pass, size_t v, size_t run) {
  Point point;
  const VariantPass& vp = pass.variants[v];
  if (!vp.has) return point;
  std::vector<int64_t> measured = stats_measured(vp.par[run], pass.n);
  std::vector<int64_t> seq = stats_measured(vp.seq, pass.n);
  if (measured.empty()) return point;
  RateRange range = stats_range(measured);
  point.median = stats_median(measured);
  point.min = static_cast<double>(range.min);
  point.max = static_cast<double>(range.max);
  double seq_median = stats_median(seq);
  // Without a positive sequential median the speedup stays 0, while the rates can still be drawn.
  if (seq_median > 0) point.speedup = point.median / seq_median;
  return point;
}

struct Curve {
  size_t pass, variant;
};

// The curves in data block order: every pass, every present variant, each with some point to draw.
std::vector<Curve> curves(const Series& series, const std::vector<SeriesPass>& passes) {
  std::vector<Curve> out;
  for (size_t p = 0; p < passes.size(); ++p)
    for (size_t v = 0; v < series.variants.size(); ++v) {
      if (series.variants[v].runs.empty()) continue;
      // One measured run is enough to make a curve; stopping there keeps it from being listed
      // twice.
      for (size_t run : drawn_runs(series.threads))
        if (point_of(passes[p], v, run).median > 0) {
          out.push_back({p, v});
          break;
        }
    }
  return out;
}

// The speedup axis: the measured speedups and 1, with room above and below; the ideal
// diagonal leaves the top rather than squeezing the measured curves together.
void speedup_range(const Series& series, const std::vector<SeriesPass>& passes, double* low, double* high) {
  *low = 1;
  *high = 1;
  for (const Curve& c : curves(series, passes))
    for (size_t run : drawn_runs(series.threads)) {
      double s = point_of(passes[c.pass], c.variant, run).speedup;
      // Unmeasured speedups are 0 and would pull the lower end to 0, which a log axis cannot show.
      // Measured speedups of 0.8 and 6 give an axis from 0.4 to 24.
      if (s > 0) {
        *low = std::min(*low, s);
        *high = std::max(*high, s);
      }
    }
  *low /= 2;
  *high *= 4;
}

// Both pointers are needed, since the private passes are read together with their own series.
bool has_private(const ChartExtra& extra) { return extra.priv_series && extra.priv_passes; }

std::vector<ExplainedCurve> traced_curves(const Series& series, const std::vector<SeriesPass>& passes,
                                          const ChartExtra& extra) {
  if (!extra.traced) return {};
  return explained_curves(series, passes, *extra.traced);
}

// Colour by variant (tm1 blues, tm2 reds to yellows), a lighter one for each later pass.
std::string colour(const std::string& variant, size_t pass) {
  static const char* const tm1[] = {"#0d47a1", "#1e88e5", "#64b5f6", "#90a4ae"};
  static const char* const tm2[] = {"#c62828", "#ef6c00", "#f9a825", "#8d6e63"};
  // Any name other than tm1 gets the second set of shades, and a fifth pass starts again with the
  // first shade.
  const char* const* shades = variant == "tm1" ? tm1 : tm2;
  return std::string("rgb '") + shades[pass % 4] + "'";
}

std::string point_type(size_t pass) {
  static const int types[] = {7, 5, 9, 13};
  return std::to_string(types[pass % 4]);
}

}  // namespace

ChartFiles chart_files(const std::string& run_dir) {
  std::string base = run_dir + "/tv2-scaling";
  return {base + ".dat", base + ".gp", base + ".png", base + ".svg"};
}

// Makes a gnuplot single-quoted string, in which a quote is written twice and a backslash is plain
// text: it's becomes 'it''s'. Control characters turn into spaces, as a line break would end the
// command in the middle of the string.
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

bool chart_has_points(const Series& series, const std::vector<SeriesPass>& passes) {
  return !curves(series, passes).empty();
}

namespace {

// chart_data's blocks with the state named after the variant in their comments.
std::string curve_blocks(const Series& series, const std::vector<SeriesPass>& passes, const std::string& state) {
  // A block has a row for each drawn run, measured or not, so two runs with the same thread count
  // give two rows.
  std::string out;
  for (const Curve& c : curves(series, passes)) {
    out += "# " + series.variants[c.variant].name + state + ", " + std::to_string(passes[c.pass].n) +
           " iterations: threads median min max speedup\n";
    for (size_t run : drawn_runs(series.threads)) {
      Point point = point_of(passes[c.pass], c.variant, run);
      out += std::to_string(series.threads[run]) + " " + plot_number_text(point.median) + " " +
             plot_number_text(point.min) + " " + plot_number_text(point.max) + " " + plot_number_text(point.speedup) +
             "\n";
    }
    out += "\n\n";  // ends the gnuplot data block
  }
  return out;
}

}  // namespace

std::string chart_data(const Series& series, const std::vector<SeriesPass>& passes) {
  return curve_blocks(series, passes, "");
}

std::string chart_data(const Series& series, const std::vector<SeriesPass>& passes, const ChartExtra& extra) {
  // The shared blocks come first, so their numbers are the same with and without extras.
  std::string out = chart_data(series, passes);
  if (has_private(extra)) {
    out += curve_blocks(*extra.priv_series, *extra.priv_passes, " private");
  }
  // Last in the file: with 4 shared and 2 private curves, the traced blocks begin at index 6.
  if (extra.traced) out += explained_chart_data(traced_curves(series, passes, extra), series.threads, *extra.traced);
  return out;
}

std::string chart_script(const ChartFiles& files, const Series& series, const std::vector<SeriesPass>& passes,
                         const std::string& machine) {
  // Empty extras give the plain chart of two panels.
  return chart_script(files, series, passes, machine, ChartExtra());
}

std::string chart_colour(const std::string& variant, size_t pass) { return colour(variant, pass); }

std::string chart_point_type(size_t pass, bool open) {
  // Each filled point type of gnuplot's is one above its open one.
  return open ? std::to_string(std::stoi(point_type(pass)) - 1) : point_type(pass);
}

std::string chart_script(const ChartFiles& files, const Series& series, const std::vector<SeriesPass>& passes,
                         const std::string& machine, const ChartExtra& extra) {
  // A set, so that each thread count gets one tick, in rising order, however often the list
  // repeats it.
  std::set<int32_t> ticks;
  for (int32_t t : series.threads)
    if (t > 0) ticks.insert(t);
  std::string xtics;
  for (int32_t t : ticks) xtics += (xtics.empty() ? "" : ", ") + std::to_string(t);
  // The margin is a factor because the axis is logarithmic: threads from 1 to 8 give a range from
  // about 0.67 to 12. The fallback values keep the range valid without any ticks.
  double x_low = ticks.empty() ? 0.5 : *ticks.begin() / 1.5, x_high = ticks.empty() ? 2 : *ticks.rbegin() * 1.5;
  double s_low = 0, s_high = 0;
  speedup_range(series, passes, &s_low, &s_high);
  // The private curves share the speedup panel, so its axis has to span both series.
  if (has_private(extra)) {
    double p_low = 0, p_high = 0;
    speedup_range(*extra.priv_series, *extra.priv_passes, &p_low, &p_high);
    s_low = std::min(s_low, p_low);
    s_high = std::max(s_high, p_high);
  }
  // The same call that writes the private blocks, so that place i here is private block i there.
  std::vector<Curve> priv_all =
      has_private(extra) ? curves(*extra.priv_series, *extra.priv_passes) : std::vector<Curve>();
  std::vector<ExplainedCurve> traced = traced_curves(series, passes, extra);
  // Private lines or a third panel make the keys longer than the plain chart's: such a
  // chart gets fixed margins, so all its panels are as tall and the keys fill the room below.
  bool long_keys = !priv_all.empty() || !traced.empty();
  // A third panel needs a wider picture, and long keys need a taller one for the room below the
  // panels.
  std::string size = !traced.empty() ? "2100,820" : long_keys ? "1500,820" : "1500,700";

  std::string runs = series.runs == 1 ? "one run" : "median of " + std::to_string(series.runs) + " runs";
  std::string data = gnuplot_quote(files.data);
  std::vector<Curve> all = curves(series, passes);
  auto title_of = [&](const Curve& c) {
    return gnuplot_quote(series.variants[c.variant].name + ", " + std::to_string(passes[c.pass].n) + " iterations");
  };
  auto style_of = [&](const Curve& c) {
    return " lw 2 pt " + point_type(c.pass) + " ps 1.1 lc " + colour(series.variants[c.variant].name, c.pass);
  };

  std::string rate_plot, speedup_plot;
  for (size_t i = 0; i < all.size(); ++i) {
    std::string index = data + " index " + std::to_string(i);
    // Columns 2, 3 and 4 are the median and the ends of its bar, the slowest and the fastest run.
    // The first curve opens the plot command and the later ones continue it after a comma and a
    // backslash.
    rate_plot += (rate_plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:2:3:4 with yerrorlines" +
                 style_of(all[i]) + " title " + title_of(all[i]);
    // Column 5 of the same block, so a curve has the same colour and point in both panels.
    speedup_plot += (speedup_plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:5 with linespoints" +
                    style_of(all[i]) + " title " + title_of(all[i]);
  }
  // The private lines: the measured upper bound, dash-dotted with open points.
  for (size_t i = 0; i < priv_all.size(); ++i) {
    const Curve& c = priv_all[i];
    const std::string& name = extra.priv_series->variants[c.variant].name;
    // The private blocks follow all the shared ones, hence the offset all.size().
    speedup_plot += (speedup_plot.empty() ? "plot " : ", \\\n     ") + data + " index " +
                    std::to_string(all.size() + i) + " using 1:5 with linespoints dt 4 lw 1.5 pt " +
                    chart_point_type(c.pass, true) + " ps 1.1 lc " + colour(name, c.pass) + " title " +
                    gnuplot_quote(name + " private, " + std::to_string((*extra.priv_passes)[c.pass].n));
  }
  // These lines need no data, so the speedup panel has a valid plot command even without curves;
  // rate_plot would be empty then, which chart_has_points tells beforehand.
  speedup_plot += std::string(speedup_plot.empty() ? "plot " : ", \\\n     ") +
                  "x with lines dt 2 lw 1.5 lc rgb '#000000' title 'ideal (threads x sequential)', \\\n"
                  "     1 with lines dt 3 lw 1.5 lc rgb '#606060' title 'sequential'";

  // Settings last from panel to panel and into the second drawing, so each panel sets again what
  // an earlier one may have changed.
  std::string panels;
  std::string layout = !traced.empty() ? "1,3 margins 0.045,0.99,0.25,0.85 spacing 0.05,0"
                       : long_keys     ? "1,2 margins 0.06,0.99,0.25,0.85 spacing 0.07,0"
                                       : "1,2";
  // The line break stands in double quotes of its own, because gnuplot leaves \\n as it is within
  // single quotes.
  panels += "set multiplot layout " + layout + " title 'Dhrystone 1 against threads, tm1 and tm2: " + runs +
            " per point'.\"\\n\"." + gnuplot_quote(machine) + " noenhanced\n";
  panels += "set logscale x 2\nset logscale y 10\n";
  panels += "set xtics (" + xtics + ")\n";
  panels += "set xrange [" + plot_setting_text(x_low) + ":" + plot_setting_text(x_high) + "]\n";
  panels += "set xlabel 'Threads' noenhanced\n";
  panels += "set grid xtics ytics mytics\n";
  // Long keys go in two columns, which gnuplot only fits once told that it overestimates
  // the width of the text.
  panels += std::string("set key outside below center horizontal ") + (long_keys ? "maxcols 2 width -3" : "maxcols 3") +
            " Left reverse noenhanced\n";
  panels += "set title 'Dhrystones per second: median, bars from the slowest run to the fastest' noenhanced\n";
  panels += "set ylabel 'Dhrystones per second' noenhanced\n";
  panels += "set format y '%.0s%c'\n";
  // Needed for the second drawing, where the y range of the last panel drawn before would
  // otherwise still hold.
  panels += "set autoscale y\n";
  panels += rate_plot + "\n";
  panels += std::string("set title 'Speedup over the sequential run (medians)'") +
            (priv_all.empty() ? "" : ".\"\\n\".'dash-dot: the private state, the measured upper bound'") +
            " noenhanced\n";
  panels += "set ylabel 'Speedup' noenhanced\n";
  panels += "set format y '%g'\n";
  // A fixed range, since autoscaling would stretch the axis to take in the whole ideal diagonal.
  panels += "set yrange [" + plot_setting_text(s_low) + ":" + plot_setting_text(s_high) + "]\n";
  panels += speedup_plot + "\n";
  // Skipped without traced curves, as the panel needs at least one; its blocks start after the
  // shared and private ones.
  if (!traced.empty()) panels += explained_chart_panel(data, all.size() + priv_all.size(), traced);
  panels += "unset multiplot\n";

  // The same panel commands run twice, once for each terminal, so the two pictures show the same
  // chart.
  std::string s;
  s += "set terminal pngcairo size " + size + " font 'sans,11'\n";
  s += "set output " + gnuplot_quote(files.png) + "\n";
  s += panels;
  s += "set terminal svg size " + size + " font 'sans,11' background '#ffffff'\n";
  s += "set output " + gnuplot_quote(files.svg) + "\n";
  s += panels;
  // Closes the SVG file, which is complete only then.
  s += "unset output\n";
  return s;
}
