/*
 * Reads points, curves and axis ranges out of the report model, so that each way of drawing works
 * from the same choice of lines. A missing or unmeasured cell becomes a ChartPoint of zeros, and
 * zero goes on meaning "nothing to draw": chart_curves keeps a pass and variant once one median is
 * above 0, and the speedup range skips zeros. Nothing is cached; the lists are worked out anew on
 * each call, in an order that depends on the model alone.
 */
#include "chart_curves.h"

#include <algorithm>

ChartPoint chart_point(const ReportModel& model, const StateModel& state, size_t pass, size_t variant, size_t slot) {
  ChartPoint point;
  const ModelCell* cell = model_cell(model, state, pass, variant, false, slot);
  if (!cell || cell->figures.measured.empty()) return point;
  point.median = cell->figures.median;
  point.min = static_cast<double>(cell->figures.range.min);
  point.max = static_cast<double>(cell->figures.range.max);
  point.speedup = cell->speedup;
  return point;
}

ChartPoint chart_before_point(const ReportModel& model, size_t pass, size_t variant, size_t slot) {
  ChartPoint point;
  const ModelCell* ours = model_cell(model, model.shared, pass, variant, false, slot);
  // A negative other means that the cell has no counterpart; it must be ruled out before the cast
  // below makes an index of it.
  if (!ours || ours->before.other < 0) return point;
  const ModelCell& cell = model.before_cells[static_cast<size_t>(ours->before.other)];
  if (cell.figures.measured.empty()) return point;
  point.median = cell.figures.median;
  point.min = static_cast<double>(cell.figures.range.min);
  point.max = static_cast<double>(cell.figures.range.max);
  point.speedup = cell.speedup;
  return point;
}

std::vector<ChartCurve> chart_curves(const ReportModel& model, const StateModel& state) {
  std::vector<ChartCurve> out;
  if (!state.present) return out;
  for (size_t p = 0; p < state.passes.size(); ++p)
    for (size_t v = 0; v < model.variants.size(); ++v) {
      if (!state.variant_present[v]) continue;
      for (size_t slot : state.slots.by_threads)
        if (chart_point(model, state, p, v, slot).median > 0) {
          out.push_back({p, v});
          break;
        }
    }
  return out;
}

bool chart_has_points(const ReportModel& model) { return !chart_curves(model, model.shared).empty(); }

double chart_ceiling_point(const ReportModel& model, size_t pass, size_t slot) {
  for (size_t v = 0; v < model.variants.size(); ++v) {
    // The first variant with a ceiling at this place answers for the whole pass, so a variant
    // without a cell here does not hide it.
    const ModelCell* cell = model_cell(model, model.priv, pass, v, false, slot);
    if (cell && cell->ceiling.has) return cell->ceiling.both_speedup;
  }
  return 0;
}

std::vector<size_t> chart_ceiling_curves(const ReportModel& model) {
  std::vector<size_t> out;
  if (!model.has_ceiling) return out;
  for (size_t p = 0; p < model.priv.passes.size(); ++p)
    for (size_t slot : model.priv.slots.by_threads)
      if (chart_ceiling_point(model, p, slot) > 0) {
        out.push_back(p);
        break;
      }
  return out;
}

std::set<int32_t> chart_thread_ticks(const ReportModel& model) {
  std::set<int32_t> ticks;
  for (const StateModel* state : {&model.shared, &model.priv})
    for (int32_t t : state->threads)
      if (t > 0) ticks.insert(t);
  return ticks;
}

namespace {

void state_speedup_range(const ReportModel& model, const StateModel& state, double* low, double* high) {
  *low = 1;
  *high = 1;
  // Zeros are left out, as they would drag the low end to 0, which a log axis cannot show. Both
  // ends start at 1, so the sequential level stays in range: speedups from 0.8 to 6 give 0.4 to
  // 24, and no speedups at all give 0.5 to 4.
  auto take = [&](double s) {
    if (s > 0) {
      *low = std::min(*low, s);
      *high = std::max(*high, s);
    }
  };
  for (const ChartCurve& c : chart_curves(model, state))
    for (size_t slot : state.slots.by_threads) take(chart_point(model, state, c.pass, c.variant, slot).speedup);
  // Compares addresses, so the ceiling counts only when the caller passes model.priv itself and
  // not a copy.
  if (&state == &model.priv)
    for (size_t p : chart_ceiling_curves(model))
      for (size_t slot : state.slots.by_threads) take(chart_ceiling_point(model, p, slot));
  *low /= 2;
  *high *= 4;
}

}  // namespace

void chart_speedup_range(const ReportModel& model, double* low, double* high) {
  state_speedup_range(model, model.shared, low, high);
  if (model.priv.present) {
    double p_low = 0, p_high = 0;
    state_speedup_range(model, model.priv, &p_low, &p_high);
    *low = std::min(*low, p_low);
    *high = std::max(*high, p_high);
  }
}
