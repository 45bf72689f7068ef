/*
 * Condenses a model whose verdicts are already decided into the report's findings, without
 * changing the model. For each comparison, report_findings collects the compared cells as index
 * and reading, groups_of splits them by verdict group, and undecided_span joins the groups for the
 * same, not decided and too few runs. The shared bound, the best private cells, the ceilings and
 * the line transfers are read straight from the model. Cells are handed on as indices into
 * model.cells, so the findings hold only beside that model, with its cells in the same order.
 */
#include "report_findings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "deciding_time.h"
#include "figure_text.h"
#include "verdict_reading.h"

namespace {

// groups_of walks this array, so it fixes the order of the groups in the result; a kind missing
// here would drop its cells from the findings without notice.
constexpr VerdictGroup group_order[] = {GROUP_FASTER,  GROUP_SLOWER,     GROUP_SAME,   GROUP_OPEN,
                                        GROUP_TOO_FEW, GROUP_RATIO_ONLY, GROUP_NOTHING};

// One cell's answer in one comparison. The pointer leads into the model's own cell, so a Read must
// not outlive the model or a change to its cells.
struct Read {
  int cell;
  const VerdictReading* reading;
};

std::vector<FindingGroup> groups_of(const std::vector<Read>& reads) {
  std::vector<FindingGroup> groups;
  for (VerdictGroup kind : group_order) {
    std::vector<Read> in;
    for (const Read& read : reads)
      if (read.reading->group == kind) in.push_back(read);
    if (in.empty()) continue;
    // The called kinds are sorted by distance from 1 on a log scale, so that gains and losses
    // weigh alike: 0.5 (|ln| 0.69) comes before 1.8 (0.59). Ties, and the cells of the other
    // kinds, stay in model order.
    if (verdict_called(kind))
      std::stable_sort(in.begin(), in.end(), [](const Read& a, const Read& b) {
        return std::fabs(std::log(a.reading->ratio)) > std::fabs(std::log(b.reading->ratio));
      });
    FindingGroup group;
    group.group = kind;
    group.low = group.high = in[0].reading->ratio;
    for (const Read& read : in) {
      group.cells.push_back(read.cell);
      group.low = std::min(group.low, read.reading->ratio);
      group.high = std::max(group.high, read.reading->ratio);
      // A reading whose interval does not start above 0 adds its ratio to the group but not its
      // interval. In the same way an interval_low of 0 on the group means that no interval was
      // taken yet.
      if (read.reading->low > 0) {
        group.interval_low =
            group.interval_low > 0 ? std::min(group.interval_low, read.reading->low) : read.reading->low;
        group.interval_high = std::max(group.interval_high, read.reading->high);
      }
    }
    groups.push_back(group);
  }
  return groups;
}

UndecidedSpan undecided_span(const std::vector<FindingGroup>& groups) {
  UndecidedSpan span;
  for (VerdictGroup kind : {GROUP_SAME, GROUP_OPEN, GROUP_TOO_FEW}) {
    const FindingGroup* group = group_of(groups, kind);
    if (!group) continue;
    span.low = span.cells == 0 ? group->low : std::min(span.low, group->low);
    span.high = span.cells == 0 ? group->high : std::max(span.high, group->high);
    // Added after the two spans, which read a count of 0 as "no group yet". A group is never
    // empty, so the count is above 0 from the first one on.
    span.cells += group->cells.size();
    ++span.kinds;
  }
  return span;
}

// Spans the speedups of the shared parallel cells with 2 threads or more. If some of them print
// below 1, the span covers those alone; otherwise it covers them all. The two counts tell a caller
// which case it has.
SharedBound shared_bound(const ReportModel& model) {
  SharedBound bound;
  std::vector<const ModelCell*> cells, slower;
  for (const ModelCell& cell : model.cells)
    if (cell.key.state == state_shared && !cell.key.seq && cell.key.threads >= 2 && cell.speedup > 0) {
      cells.push_back(&cell);
      if (table_figure(cell.speedup) < 1) slower.push_back(&cell);
    }
  bound.cells = cells.size();
  bound.slower = slower.size();
  const std::vector<const ModelCell*>& spanned = slower.empty() ? cells : slower;
  // Two flags, because the first cell with work figures need not be the first cell of the span.
  bool first = true, first_work = true;
  for (const ModelCell* cell : spanned) {
    const double speedup = cell->speedup;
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

// Gives the index of the private parallel cell with the highest speedup for each variant; on a tie
// the earlier cell stays. A variant without such a cell gets no entry, so positions in the result
// do not match positions in model.variants.
std::vector<int> private_best(const ReportModel& model) {
  std::vector<int> best;
  for (const std::string& variant : model.variants) {
    int found = -1;
    for (size_t i = 0; i < model.cells.size(); ++i) {
      const ModelCell& cell = model.cells[i];
      if (cell.key.state != state_private || cell.key.variant != variant || cell.key.seq || !(cell.speedup > 0))
        continue;
      if (found < 0 || cell.speedup > model.cells[static_cast<size_t>(found)].speedup) found = static_cast<int>(i);
    }
    if (found >= 0) best.push_back(found);
  }
  return best;
}

// For each private pass, sorts each variant's cells by whether they run within the threads of
// their ceiling or past them, and lists the thread counts that have no ceiling. A cell that has a
// ceiling but no share above 0 lands in neither list.
std::vector<CeilingReach> ceiling_reach(const ReportModel& model) {
  std::vector<CeilingReach> out;
  if (!model.has_ceiling) return out;
  const StateModel& state = model.priv;
  for (const PassModel& pass : state.passes) {
    CeilingReach reach;
    reach.n = pass.n;
    for (size_t v = 0; v < model.variants.size() && v < pass.par.size(); ++v) {
      auto cell = [&](int at) -> const ModelCell& { return model.cells[static_cast<size_t>(at)]; };
      CeilingReach::Runtime runtime;
      runtime.variant = model.variants[v];
      // The walk goes by rising thread count, which puts equal counts next to each other, so
      // looking at the last cell taken finds a repeat. For the list 8, 2, 8 the slots come as 1,
      // 0, 2, and slot 2 is dropped once slot 0 is taken.
      for (size_t slot : state.slots.by_threads) {
        const int at = slot < pass.par[v].size() ? pass.par[v][slot] : -1;
        if (at < 0 || !(cell(at).ceiling.share > 0)) continue;
        // A count the list holds twice is read at its first place, as the time table does.
        const std::vector<int>& taken = runtime.past.empty() ? runtime.within : runtime.past;
        if (!taken.empty() && cell(taken.back()).key.threads == cell(at).key.threads) continue;
        (cell(at).key.threads > cell(at).ceiling.threads ? runtime.past : runtime.within).push_back(at);
      }
      for (int at : runtime.within)
        if (table_figure(cell(at).ceiling.share) < ceiling_near_share) runtime.below.push_back(at);
      if (!runtime.within.empty() || !runtime.past.empty()) reach.runtimes.push_back(runtime);
      for (size_t slot : state.slots.by_threads) {
        const int at = slot < pass.par[v].size() ? pass.par[v][slot] : -1;
        if (at < 0 || cell(at).ceiling.has) continue;
        const int32_t threads = cell(at).key.threads;
        // The list is shared by the pass's variants, so a thread count that two of them lack is
        // entered once; it is sorted after the last variant.
        if (std::find(reach.unmeasured.begin(), reach.unmeasured.end(), threads) == reach.unmeasured.end())
          reach.unmeasured.push_back(threads);
      }
    }
    std::sort(reach.unmeasured.begin(), reach.unmeasured.end());
    if (!reach.runtimes.empty() || !reach.unmeasured.empty()) out.push_back(reach);
  }
  return out;
}

}  // namespace

// The pointer leads into the vector passed in, so it lasts only while that vector is neither
// changed nor destroyed.
const FindingGroup* group_of(const std::vector<FindingGroup>& groups, VerdictGroup kind) {
  for (const FindingGroup& group : groups)
    if (group.group == kind) return &group;
  return nullptr;
}

// Goes through the printed text and back, so a threshold test agrees with the digits a reader
// sees: 0.9996 prints as 1.000 and does not count as below 1, while 0.9994 prints as 0.999 and
// does.
double table_figure(double value) { return std::strtod(fixed_text(value, 3).c_str(), nullptr); }

namespace {

// With first set, the old bounds are overwritten unread, so their initial values do not matter.
void span_take(double value, bool first, double* least, double* most) {
  *least = first ? value : std::min(*least, value);
  *most = first ? value : std::max(*most, value);
}

// The shared cells by regime, fewest threads first within each; then the 2-thread runs by the
// kind of their pair, those whose chunks did not run at once apart.
TransfersFound transfers_found(const ReportModel& model) {
  TransfersFound found;
  const LineTransfers& t = model.transfers;
  if (!t.present || !t.measured) return found;
  found.has = true;
  for (TransferRegime regime :
       {TRANSFER_REGIME_PAIR, TRANSFER_REGIME_SERIALISED, TRANSFER_REGIME_NEITHER, TRANSFER_REGIME_APART}) {
    RegimeSpan span;
    span.regime = regime;
    // The transfer cells are matched to the model's cells by position, so an index found here is
    // used on both lists.
    for (size_t i = 0; i < t.cells.size(); ++i)
      if (t.cells[i].has && t.cells[i].regime == regime) span.cells.push_back(static_cast<int>(i));
    if (span.cells.empty()) continue;
    std::stable_sort(span.cells.begin(), span.cells.end(), [&](int a, int b) {
      return model.cells[static_cast<size_t>(a)].key.threads < model.cells[static_cast<size_t>(b)].key.threads;
    });
    for (int at : span.cells) {
      const bool first = at == span.cells.front();
      const int32_t threads = model.cells[static_cast<size_t>(at)].key.threads;
      span.least_threads = first ? threads : std::min(span.least_threads, threads);
      span.most_threads = first ? threads : std::max(span.most_threads, threads);
      span_take(t.cells[static_cast<size_t>(at)].transfers, first, &span.least_transfers, &span.most_transfers);
    }
    found.regimes.push_back(span);
  }
  found.two_kinds = t.fast_below_ns > 0;
  for (size_t i = 0; i < t.pair_runs.size(); ++i) {
    const PairRun& run = t.pair_runs[i];
    // Being apart is tested first and wins over the kind of pair. When no boundary between two
    // kinds was found, the fast flag is ignored and every other run goes to slow.
    PairsFound& group = run.apart ? found.apart : found.two_kinds && run.fast ? found.fast : found.slow;
    const bool first = group.runs.empty();
    group.runs.push_back(i);
    span_take(run.latency_ns, first, &group.least_ns, &group.most_ns);
    span_take(run.work, first, &group.least_work, &group.most_work);
    if (!run.predicted) continue;
    // The count of predictions doubles as the first-value test, so it may only grow after this
    // call.
    span_take(run.predicted_work, group.predicted == 0, &group.least_predicted, &group.most_predicted);
    ++group.predicted;
  }
  return found;
}

}  // namespace

// The verdicts must be decided before this runs: a cell whose compared flag is not set is passed
// over, and an undecided model would yield findings without groups.
ReportFindings report_findings(const ReportModel& model) {
  ReportFindings findings;
  findings.nothing = model.shared.passes.empty();
  std::vector<Read> runtime, baseline;
  for (size_t i = 0; i < model.cells.size(); ++i) {
    const ModelCell& cell = model.cells[i];
    const int at = static_cast<int>(i);
    if (cell.runtime.compared) runtime.push_back({at, &cell.runtime.reading});
    if (cell.baseline.compared) baseline.push_back({at, &cell.baseline.reading});
  }
  findings.runtime_cells = runtime.size();
  findings.runtime = groups_of(runtime);
  findings.runtime_undecided = undecided_span(findings.runtime);
  std::vector<RatioCell> runtime_decided;
  for (const ModelCell& cell : model.cells)
    if (cell.runtime.compared) runtime_decided.push_back(cell.runtime.decided);
  findings.runtime_deciding = deciding_series(runtime_decided);
  // The seconds are worked out from the run count found just before, so the order of these two
  // steps matters.
  findings.runtime_deciding_seconds = deciding_seconds(model, findings.runtime_deciding.runs);
  findings.baseline_cells = baseline.size();
  findings.baseline = groups_of(baseline);
  findings.baseline_undecided = undecided_span(findings.baseline);
  // The build before is reported per variant, in the order of run_variants; a variant without a
  // compared cell gets no entry.
  for (const RunVariant& variant : run_variants) {
    std::vector<Read> reads;
    for (size_t i = 0; i < model.cells.size(); ++i) {
      const ModelCell& cell = model.cells[i];
      if (cell.before.compared && cell.key.variant == variant.name)
        reads.push_back({static_cast<int>(i), &cell.before.reading});
    }
    if (reads.empty()) continue;
    BeforeFinding finding{variant.name, reads.size(), groups_of(reads), {}};
    finding.undecided = undecided_span(finding.groups);
    findings.before.push_back(finding);
  }
  findings.shared = shared_bound(model);
  findings.private_best = private_best(model);
  findings.ceiling = ceiling_reach(model);
  findings.transfers = transfers_found(model);
  return findings;
}
