/*
 * Produces the text of a gnuplot data file and of the script that draws it as a heat map, and
 * writes no file itself. The data names CPUs by their place in the matrix, so gaps in the CPU
 * numbers leave no gaps in the picture, and the script's tics put the real numbers back. The
 * script draws one and the same panel twice, first as PNG and then as SVG. transfers_chart_has
 * tells whether there is a matrix to draw; the data and script functions do not check it
 * themselves.
 */
#include "transfers_chart.h"

#include "chart_style.h"
#include "figure_text.h"
#include "transfers_heat_map.h"

namespace {

// The CPUs as tics at their places: ("0" 0, "3" 1, ...).
std::string cpu_tics(const TransferMatrix& matrix) {
  std::string out = "(";
  for (size_t i = 0; i < matrix.cpus.size(); ++i) {
    if (i > 0) out += ", ";
    out += gnuplot_quote(std::to_string(matrix.cpus[i]));
    out += ' ';
    out += std::to_string(i);
  }
  return out + ")";
}

}  // namespace

ChartFiles transfers_chart_files(const std::string& run_dir) {
  std::string base = run_dir + "/tv2-transfers";
  return {base + ".dat", base + ".gp", base + ".png", base + ".svg"};
}

bool transfers_chart_has(const ReportModel& model) {
  return model.transfers.measured && model.transfers.matrix.cpus.size() >= 2;
}

std::string transfers_chart_data(const ReportModel& model) {
  const TransferMatrix& matrix = model.transfers.matrix;
  std::string out = "# one-way line transfer times, ns: from to ns, by place in the CPUs";
  for (int cpu : matrix.cpus) {
    out += ' ';
    out += std::to_string(cpu);
  }
  out += "\n";
  for (size_t from = 0; from < matrix.cpus.size(); ++from) {
    // The diagonal is written as NaN and not as its stored number, which keeps a CPU's pair with
    // itself off the colour scale.
    for (size_t to = 0; to < matrix.cpus.size(); ++to)
      out += std::to_string(from) + " " + std::to_string(to) + " " +
             (from == to ? std::string("NaN") : plot_number_text(matrix.ns[from][to])) + "\n";
    out += "\n";
  }
  return out;
}

std::string transfers_chart_script(const ChartFiles& files, const ReportModel& model) {
  const LineTransfers& t = model.transfers;
  // Squares are centred on whole places, so the axes reach half a place beyond them: 4 CPUs run
  // from -0.5 to 3.5.
  const double last = static_cast<double>(t.matrix.cpus.size()) - 0.5;
  std::string title = "One-way line transfer times between the CPUs, ns";
  if (t.fast_below_ns > 0) title += ": fast under " + fixed_text(t.fast_below_ns, 1) + " ns";
  const std::string tics = cpu_tics(t.matrix);
  std::string panel;
  // The line break is a double-quoted string of its own, as gnuplot expands \n only there; its
  // dots join the three parts. The noenhanced keeps characters such as underscores in the
  // machine's name literal.
  panel += "set title " + gnuplot_quote(title) + ".\"\\n\"." + gnuplot_quote(model.machine) + " noenhanced\n";
  panel += "set xlabel 'to CPU' noenhanced\nset ylabel 'from CPU' noenhanced\n";
  panel += "set xtics " + tics + "\nset ytics " + tics + "\n";
  panel += "set xrange [-0.5:" + plot_setting_text(last) + "]\n";
  panel += "set yrange [" + plot_setting_text(last) + ":-0.5]\n";  // the first CPU at the top, as on the page
  panel += "set size ratio -1\n";
  panel += "set logscale cb 10\n";
  // Both ends the same where every pair took one time: gnuplot needs a range to colour.
  const double high = t.most_ns > t.least_ns ? t.most_ns : t.least_ns * 1.01;
  // Where least and most are both 50, this range is 50 to 50.5. The log scale needs the lower end
  // above 0.
  panel += "set cbrange [" + plot_setting_text(t.least_ns) + ":" + plot_setting_text(high) + "]\n";
  // The scale's ends and the split between fast and slow, which a log scale's own tics miss.
  std::string cbtics = "set cbtics (" + plot_setting_text(t.least_ns);
  if (t.fast_below_ns > 0) cbtics += ", " + plot_setting_text(t.fast_below_ns);
  panel += cbtics + ", " + plot_setting_text(high) + ")\nset format cb '%.1f'\n";
  panel += "set cblabel 'ns, one way' noenhanced\n";
  // gnuplot stretches the positions 0, 1 and 2 over the colour range, so the middle colour falls
  // halfway on the log scale.
  panel += "set palette defined (0 '" + transfers_heat_colour(0) + "', 1 '" + transfers_heat_colour(0.5) + "', 2 '" +
           transfers_heat_colour(1) + "')\n";
  // The data columns are from, to and ns; taking 2 before 1 puts the receiving CPU on x and the
  // sending one on y.
  panel += "plot " + gnuplot_quote(files.data) + " using 2:1:3 with image notitle\n";

  std::string s;
  s += "set terminal pngcairo size 760,700 font 'sans,11'\n";
  s += "set output " + gnuplot_quote(files.png) + "\n";
  s += panel;
  s += "set terminal svg size 760,700 font 'sans,11' background '#ffffff'\n";
  s += "set output " + gnuplot_quote(files.svg) + "\n";
  s += panel;
  // Closes the SVG, so that its last part is written out.
  s += "unset output\n";
  return s;
}
