/*
 * Picks the curves of the traced panel, writes their data blocks and the gnuplot commands that
 * draw them. The three steps share one list of curves: its order is the order of the blocks, and
 * the panel finds curve i at block first_index + i. The panel sets only its own title, label,
 * format and y range, and takes the log scales, thread axis and grid from the commands the caller
 * wrote before it.
 */
#include "chart_explained.h"

#include <algorithm>
#include "chart_script.h"
#include "figure_text.h"

namespace {

// Each positive thread count once, smallest first.
std::vector<int32_t> sorted_threads(const std::vector<int32_t>& threads) {
  std::vector<int32_t> out;
  for (int32_t t : threads)
    if (t > 0) out.push_back(t);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

// One traced thread count is enough for a curve, hence the break; the other counts still get their
// rows in the data block.
std::vector<ExplainedCurve> explained_curves(const Series& series, const std::vector<SeriesPass>& passes,
                                             const TracedSet& traced) {
  std::vector<ExplainedCurve> out;
  for (size_t p = 0; p < passes.size(); ++p)
    for (const SeriesVariant& v : series.variants) {
      if (v.runs.empty()) continue;
      for (int32_t t : sorted_threads(series.threads))
        if (traced_find(traced, state_shared, v.name, passes[p].n, t)) {
          out.push_back({p, passes[p].n, v.name});
          break;
        }
    }
  return out;
}

std::string explained_chart_data(const std::vector<ExplainedCurve>& curves, const std::vector<int32_t>& threads,
                                 const TracedSet& traced) {
  std::string out;
  for (const ExplainedCurve& c : curves) {
    out += "# " + c.variant + ", " + std::to_string(c.n) + " iterations, traced: threads busy work\n";
    // Traced cells are found by thread count and not by run, so a list of 4, 1, 4 gives just two
    // rows, 1 and 4.
    for (int32_t t : sorted_threads(threads)) {
      const TracedCell* cell = traced_find(traced, state_shared, c.variant, c.n, t);
      // A 0 stands for a missing figure; plot_number_text turns it into what the data file holds
      // for a gap.
      double busy = cell ? cell->figures.busy_cores : 0;
      double work = cell && cell->figures.has_work ? cell->figures.work_per_iteration : 0;
      out += std::to_string(t) + " " + plot_number_text(busy) + " " + plot_number_text(work) + "\n";
    }
    // With the newline of the last row this makes two blank lines, which gnuplot needs to count a
    // new index.
    out += "\n\n";
  }
  return out;
}

// Needs at least one curve: the reference line is added with a leading comma and cannot begin the
// plot command itself.
std::string explained_chart_panel(const std::string& data, size_t first_index,
                                  const std::vector<ExplainedCurve>& curves) {
  std::string plot;
  for (size_t i = 0; i < curves.size(); ++i) {
    const ExplainedCurve& c = curves[i];
    std::string index = data + " index " + std::to_string(first_index + i);
    std::string name = c.variant + ", " + std::to_string(c.n);
    std::string colour = " lc " + chart_colour(c.variant, c.pass);
    // Both lines of a curve share colour and block; busy is solid with filled points, work dashed
    // with open ones.
    plot += (plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:2 with linespoints lw 2 pt " +
            chart_point_type(c.pass, false) + " ps 1.1" + colour + " title " + gnuplot_quote(name + ": busy");
    plot += ", \\\n     " + index + " using 1:3 with linespoints dt 2 lw 2 pt " + chart_point_type(c.pass, true) +
            " ps 1.1" + colour + " title " + gnuplot_quote(name + ": work");
  }
  plot += ", \\\n     1 with lines dt 3 lw 1.5 lc rgb '#606060' title '1: one core; sequential cost'";

  std::string out;
  out +=
      "set title 'Where the time goes (traced runs)'.\"\\n\".'cores busy, solid; work per iteration, dashed' "
      "noenhanced\n";
  out += "set ylabel 'Cores busy; work per iteration (sequential = 1)' noenhanced\n";
  out += "set format y '%g'\n";
  // Drops the y range that the speedup panel before it has set.
  out += "set autoscale y\n";
  out += plot + "\n";
  return out;
}
