#include "report_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figure_text.h"
#include "model_verdicts.h"

namespace {

constexpr VerdictGroup group_order[] = {GROUP_FASTER,  GROUP_SLOWER,     GROUP_SAME,   GROUP_OPEN,
                                        GROUP_TOO_FEW, GROUP_RATIO_ONLY, GROUP_NOTHING};

struct Read {
  int cell;
  VerdictReading reading;
};

std::vector<FindingGroup> groups_of(const std::vector<Read>& reads) {
  std::vector<FindingGroup> groups;
  for (VerdictGroup kind : group_order) {
    std::vector<Read> in;
    for (const Read& read : reads)
      if (read.reading.group == kind) in.push_back(read);
    if (in.empty()) continue;
    if (verdict_called(kind))
      std::stable_sort(in.begin(), in.end(), [](const Read& a, const Read& b) {
        return std::fabs(std::log(a.reading.ratio)) > std::fabs(std::log(b.reading.ratio));
      });
    FindingGroup group;
    group.group = kind;
    group.low = group.high = in[0].reading.ratio;
    for (const Read& read : in) {
      group.cells.push_back(read.cell);
      group.low = std::min(group.low, read.reading.ratio);
      group.high = std::max(group.high, read.reading.ratio);
      if (read.reading.low > 0) {
        group.interval_low = group.interval_low > 0 ? std::min(group.interval_low, read.reading.low) : read.reading.low;
        group.interval_high = std::max(group.interval_high, read.reading.high);
      }
    }
    groups.push_back(group);
  }
  return groups;
}

SharedBound shared_bound(const ReportModel& model) {
  SharedBound bound;
  std::vector<const ModelCell*> cells, slower;
  for (const ModelCell& cell : model.cells)
    if (cell.key.state == state_shared && !cell.key.seq && cell.key.threads >= 2 && cell_speedup(cell) > 0) {
      cells.push_back(&cell);
      if (table_figure(cell_speedup(cell)) < 1) slower.push_back(&cell);
    }
  bound.cells = cells.size();
  bound.slower = slower.size();
  const std::vector<const ModelCell*>& spanned = slower.empty() ? cells : slower;
  bool first = true, first_work = true;
  for (const ModelCell* cell : spanned) {
    const double speedup = cell_speedup(*cell);
    bound.low = first ? speedup : std::min(bound.low, speedup);
    bound.high = first ? speedup : std::max(bound.high, speedup);
    first = false;
    if (!cell->traced || !cell->explained.has_work) continue;
    const double work = cell->explained.work_per_iteration;
    bound.work_low = first_work ? work : std::min(bound.work_low, work);
    bound.work_high = first_work ? work : std::max(bound.work_high, work);
    first_work = false;
    ++bound.traced;
  }
  return bound;
}

std::vector<int> private_best(const ReportModel& model) {
  std::vector<int> best;
  for (const std::string& variant : model.variants) {
    int found = -1;
    for (size_t i = 0; i < model.cells.size(); ++i) {
      const ModelCell& cell = model.cells[i];
      if (cell.key.state != state_private || cell.key.variant != variant || cell.key.seq || !(cell_speedup(cell) > 0))
        continue;
      if (found < 0 || cell_speedup(cell) > cell_speedup(model.cells[static_cast<size_t>(found)]))
        found = static_cast<int>(i);
    }
    if (found >= 0) best.push_back(found);
  }
  return best;
}

std::vector<CeilingReach> ceiling_reach(const ReportModel& model) {
  std::vector<CeilingReach> out;
  if (!model.has_ceiling) return out;
  const StateModel& state = model.priv;
  for (const PassModel& pass : state.passes) {
    CeilingReach reach;
    reach.n = pass.n;
    for (size_t v = 0; v < model.variants.size() && v < pass.par.size(); ++v) {
      auto cell = [&](int at) -> const ModelCell& { return model.cells[static_cast<size_t>(at)]; };
      std::vector<int> cells;
      for (int at : pass.par[v])
        if (at >= 0 && cell(at).ceiling.share > 0) cells.push_back(at);
      // A count the list holds twice is read at its first place, as the time table does.
      std::stable_sort(cells.begin(), cells.end(),
                       [&](int a, int b) { return cell(a).key.threads < cell(b).key.threads; });
      CeilingReach::Runtime runtime;
      runtime.variant = model.variants[v];
      for (size_t i = 0; i < cells.size(); ++i) {
        const ModelCell& c = cell(cells[i]);
        if (i > 0 && c.key.threads == cell(cells[i - 1]).key.threads) continue;
        (c.key.threads > c.ceiling.threads ? runtime.past : runtime.within).push_back(cells[i]);
      }
      if (!runtime.within.empty() || !runtime.past.empty()) reach.runtimes.push_back(runtime);
    }
    if (!reach.runtimes.empty()) out.push_back(reach);
  }
  return out;
}

}  // namespace

double table_figure(double value) { return std::strtod(fixed_text(value, 3).c_str(), nullptr); }

ReportFindings report_findings(const ReportModel& model) {
  ReportFindings findings;
  std::vector<Read> runtime, baseline;
  const bool verdicts = verdicts_possible(model), against = baseline_verdicts_possible(model);
  for (size_t i = 0; i < model.cells.size(); ++i) {
    const ModelCell& cell = model.cells[i];
    const int at = static_cast<int>(i);
    const int margin = model.plan.margin_percent;
    if (cell.runtime.compared)
      runtime.push_back({at, verdict_read(cell.runtime, verdicts, run_variant_tm2.name, margin)});
    if (cell.baseline.compared) baseline.push_back({at, verdict_read(cell.baseline, against, "", margin)});
  }
  findings.runtime_cells = runtime.size();
  findings.runtime = groups_of(runtime);
  findings.baseline_cells = baseline.size();
  findings.baseline = groups_of(baseline);
  findings.shared = shared_bound(model);
  findings.private_best = private_best(model);
  findings.ceiling = ceiling_reach(model);
  return findings;
}
