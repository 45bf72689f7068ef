/*
 * Prepares the panel of the traced runs: explained_curves picks the shared passes and variants
 * with a traced cell, explained_chart_data writes one data block for each, and
 * explained_chart_panel writes the commands that plot them. Data and commands are tied together by
 * position alone, so both must be given the same curve list, and first_index must be the number of
 * blocks that stand before these in the data file.
 */
#include "chart_explained.h"

#include "chart_style.h"
#include "figure_text.h"

namespace {

// The traced cell of the shared pass at the place, or nullptr.
const ModelCell* traced_at(const ReportModel& model, size_t pass, size_t variant, size_t slot) {
  const ModelCell* cell = model_cell(model, model.shared, pass, variant, false, slot);
  return cell && cell->traced ? cell : nullptr;
}

}  // namespace

std::vector<ExplainedCurve> explained_curves(const ReportModel& model) {
  std::vector<ExplainedCurve> out;
  const StateModel& shared = model.shared;
  for (size_t p = 0; p < shared.passes.size(); ++p)
    for (size_t v = 0; v < model.variants.size(); ++v) {
      if (!shared.variant_present[v]) continue;
      for (size_t slot : shared.slots.by_threads)
        if (traced_at(model, p, v, slot)) {
          out.push_back({p, v});
          break;
        }
    }
  return out;
}

std::vector<ExplainedPoint> explained_points(const ReportModel& model, const ExplainedCurve& curve) {
  std::vector<ExplainedPoint> out;
  for (size_t slot : model.shared.slots.by_threads) {
    // A place without a traced cell still gets a point, with zeros, so each curve has one row for
    // each thread count.
    const ModelCell* cell = traced_at(model, curve.pass, curve.variant, slot);
    out.push_back({model.shared.threads[slot], cell ? cell->explained.busy_cores : 0,
                   cell && cell->explained.has_work ? cell->explained.work_per_iteration : 0});
  }
  return out;
}

std::string explained_chart_data(const ReportModel& model, const std::vector<ExplainedCurve>& curves) {
  std::string out;
  for (const ExplainedCurve& c : curves) {
    out += "# " + model.variants[c.variant] + ", " + std::to_string(model.shared.passes[c.pass].n) +
           " iterations, traced: threads busy work\n";
    for (const ExplainedPoint& point : explained_points(model, c))
      out += std::to_string(point.threads) + " " + plot_number_text(point.busy) + " " + plot_number_text(point.work) +
             "\n";
    // Two blank lines end a gnuplot data block and move the index on by one; a single one would
    // merely break the line.
    out += "\n\n";
  }
  return out;
}

std::string explained_chart_panel(const ReportModel& model, const std::string& data, size_t first_index,
                                  const std::vector<ExplainedCurve>& curves) {
  std::string plot;
  for (size_t i = 0; i < curves.size(); ++i) {
    const ExplainedCurve& c = curves[i];
    // With first_index 7, the second curve reads block 8. Its two lines share that block: column 2
    // is the cores busy and column 3 the work per iteration.
    std::string index = data + " index " + std::to_string(first_index + i);
    const std::string& variant = model.variants[c.variant];
    std::string name = variant + ", " + std::to_string(model.shared.passes[c.pass].n);
    std::string colour = " lc " + chart_colour(variant, c.pass);
    plot += (plot.empty() ? "plot " : ", \\\n     ") + index + " using 1:2 with linespoints lw 2 pt " +
            chart_point_type(c.pass, false) + " ps 1.1" + colour + " title " + gnuplot_quote(name + ": busy");
    plot += ", \\\n     " + index + " using 1:3 with linespoints dt 2 lw 2 pt " + chart_point_type(c.pass, true) +
            " ps 1.1" + colour + " title " + gnuplot_quote(name + ": work");
  }
  // Begins with a comma, so curves must not be empty, or the text would lack its "plot" command.
  // chart_script calls this only when there is a traced curve.
  plot += ", \\\n     1 with lines dt 3 lw 1.5 lc rgb '#606060' title '1: one core; sequential cost'";

  std::string out;
  out +=
      "set title 'Where the time goes (traced runs)'.\"\\n\".'cores busy, solid; work per iteration, dashed' "
      "noenhanced\n";
  out += "set ylabel 'Cores busy; work per iteration (sequential = 1)' noenhanced\n";
  out += "set format y '%g'\n";
  // Lifts the fixed range that the speedup panel before this one has set, since settings carry
  // over from panel to panel.
  out += "set autoscale y\n";
  out += plot + "\n";
  return out;
}
