/*
 * Puts the findings that are already grouped in model.findings into English sentences and lists
 * them as Markdown bullets. findings_sentences fixes the order; most topics have a helper that
 * either returns one sentence or appends its sentences, possibly none, to the shared vector.
 * Groups name their cells by index into model.cells, so both must come from the same model. Which
 * cells are faster, the same or open is read from the groups; what is chosen here is wording:
 * singular or plural, which cells a sentence speaks of, and which clauses are left out.
 */
#include "findings_text.h"

#include "cell_text.h"
#include "deciding_text.h"
#include "figure_text.h"
#include "model_verdicts.h"
#include "report_findings.h"
#include "transfers_section.h"
#include "verdict_reading.h"
#include "verdict_text.h"

namespace {

std::string cells_text(size_t count) { return count_text(static_cast<int64_t>(count), "cell", "cells"); }

// Every ratio of the sentences (tm2/tm1, now/baseline, speedups, shares of the ceiling) at three
// significant digits: they say how far apart, the tables below keep every decimal.
std::string ratio_figure(double ratio) { return rounded_ratio_text(ratio); }

// Takes the group's bounds of the ratio itself; the bounds of its intervals are separate fields,
// printed by interval_span.
std::string ratio_span(const FindingGroup& group) { return span_text(group.low, group.high, ratio_figure); }

// Where a cell is: "at 200 threads", with its state when the report has two (and with_state) and
// its pass when its state has several; "sequential" for the sequential run.
std::string place_text(const ReportModel& model, const ModelCell& cell, bool with_state = true) {
  // One thread gives "at 1 thread", several "at 8 threads"; the sequential run takes no "at", so
  // callers must not add one of their own.
  std::string out = cell.key.seq ? "sequential" : "at " + count_text(cell.key.threads, "thread", "threads");
  if (with_state && model.priv.present) out += " on " + cell.key.state + " state";
  // Any state other than private is looked up in the shared passes. With a single pass the
  // iteration count would tell no cells apart, so it is named only from two passes on: "at 4
  // threads on shared state of the 1000000-iteration pass".
  const StateModel& state = cell.key.state == state_private ? model.priv : model.shared;
  if (state.passes.size() > 1) out += " of the " + std::to_string(cell.key.n) + "-iteration pass";
  return out;
}

// The parts one after another: between them `between`, before the last `last`.
std::string list_text(const std::vector<std::string>& parts, const char* between, const char* last) {
  std::string out;
  // The first part is tested before the last, so a lone part gets no separator, and with two parts
  // only `last` is used. With "; " and " and ", three parts give "a; b and c", two give "a and b",
  // and an empty list gives an empty string.
  for (size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : i + 1 == parts.size() ? last : between) + parts[i];
  return out;
}

// Semicolons rather than commas, because many of the parts hold commas of their own.
std::string joined(const std::vector<std::string>& parts) { return list_text(parts, "; ", " and "); }

// Both ends are printed even when they round to the same figure.
std::string interval_span(double low, double high) { return ratio_figure(low) + " to " + ratio_figure(high); }

// The cells of the groups that call no difference (the same, not decided, too few runs), as one
// clause after the place: "2 the same within 5% and 6 not decided, their intervals reaching from
// 0.245 to 3.918".
std::string undecided_clause(const ReportModel& model, const std::vector<FindingGroup>& groups,
                             const UndecidedSpan& span) {
  // The kinds are visited in a fixed order, so the clause reads the same way whatever the order of
  // the groups; a kind without a group adds nothing.
  std::vector<std::string> parts;
  const size_t kinds = span.kinds;
  for (VerdictGroup kind : {GROUP_SAME, GROUP_OPEN, GROUP_TOO_FEW}) {
    const FindingGroup* group = group_of(groups, kind);
    if (!group) continue;
    // With several kinds each must say its own number: "2 the same within 5%". With one kind the
    // number is already in the caller's sentence, so the clause says "all are" or, for one cell,
    // "it is".
    const size_t n = group->cells.size();
    // One kind alone speaks of them all.
    const std::string how_many = kinds == 1 ? (n == 1 ? "it is" : "all are") : std::to_string(n);
    // The open kind builds its own subject because "all are" does not fit a negative: three open
    // cells alone read "none is decided, their intervals reaching from", while one open cell
    // beside other kinds reads "1 not decided, its interval reaching from". Its or their follows
    // the number of cells, not the number of kinds.
    if (kind == GROUP_SAME)
      parts.push_back(how_many + " the same within " + std::to_string(model.plan.margin_percent) + "%");
    else if (kind == GROUP_OPEN)
      parts.push_back(std::string(kinds > 1 ? std::to_string(n) + " not decided"
                                  : n == 1  ? "it is not decided"
                                            : "none is decided") +
                      (n == 1 ? ", its interval reaching from " : ", their intervals reaching from ") +
                      interval_span(group->interval_low, group->interval_high));
    else
      parts.push_back(how_many + " with too few runs for an interval");
  }
  // Empty when none of the three kinds has a group. Callers build the clause before they look at
  // the count, and use it only where the count is above zero or nothing was called faster or
  // slower.
  return joined(parts);
}

// tm2 faster or slower than tm1: one sentence per direction, naming each cell with its ratio,
// its interval and the traced runs' reason.
std::string runtime_called(const ReportModel& model, const FindingGroup& group) {
  // One part per cell, in the order of the group, so the sentence grows with the number of cells
  // called.
  std::vector<std::string> parts;
  for (int at : group.cells) {
    const ModelCell& cell = model.cells[static_cast<size_t>(at)];
    const VerdictReading& reading = cell.runtime.reading;
    // The parenthesis opened here stays open until the part is stored, so that the reason can
    // follow the interval inside it: "1.31 times tm1's rate at 4 threads (interval 1.12 to 1.50;
    // reason)".
    std::string part = ratio_figure(reading.ratio) + " times tm1's rate " + place_text(model, cell) + " (interval " +
                       interval_span(reading.low, reading.high);
    const std::string reason = reason_text(cell.runtime.reason);
    if (!reason.empty()) part += "; " + reason;
    parts.push_back(part + ")");
  }
  // Every group but GROUP_FASTER is worded as slower, so this may be called for the two directions
  // only.
  const char* way = group.group == GROUP_FASTER ? "faster" : "slower";
  return std::string("tm2 is ") + way + " than tm1 in " + cells_text(group.cells.size()) + ": " + joined(parts) + ".";
}

void runtime_sentences(const ReportModel& model, const ReportFindings& findings, std::vector<std::string>* out) {
  // With no cell to compare, the one sentence says why there are no verdicts and the rest is
  // skipped.
  if (findings.runtime_cells == 0) {
    out->push_back(model.in_series ? "There are no verdicts: tm2 and tm1 did not both run the series."
                                   : "There are no verdicts: the report reads one results file of each driver, not "
                                     "a series of runs (tv2runs makes one).");
    return;
  }
  // Remembers whether a direction was reported, since the cells left over are then "the other"
  // ones.
  bool called = false;
  for (VerdictGroup kind : {GROUP_FASTER, GROUP_SLOWER})
    if (const FindingGroup* group = group_of(findings.runtime, kind)) {
      out->push_back(runtime_called(model, *group));
      called = true;
    }
  const UndecidedSpan& span = findings.runtime_undecided;
  const size_t count = span.cells;
  const double low = span.low, high = span.high;
  const std::string clause = undecided_clause(model, findings.runtime, span);
  if (count > 0) {
    // Three wordings of where. If the undecided cells are all that were compared: "any of the 6
    // cells", or "the one cell compared". If some cells were called above: "the other 6 cells".
    // Otherwise plain "6 cells", as the remaining ones have only a ratio or nothing to compare,
    // and are told of below.
    std::string where = cells_text(count);
    if (count == findings.runtime_cells)
      where = count == 1 ? "the one cell compared" : "any of the " + where;
    else if (called)
      where = count == 1 ? "the other cell" : "the other " + where;
    // When this group alone makes up the count, every undecided cell was found the same, which is
    // a stronger statement than finding no difference.
    const FindingGroup* same = group_of(findings.runtime, GROUP_SAME);
    // "Any of" belongs to the sentence that finds nothing; the same is said of them all.
    if (same && same->cells.size() == count && count == findings.runtime_cells && count > 1)
      where = count == 2 ? "both cells" : "all " + cells_text(count);
    // Three of three cells the same give "are the same within 5% in all 3 cells". A single open
    // cell among them leads to the weaker sentence instead, whose clause then counts each kind.
    if (same && same->cells.size() == count)
      out->push_back("tm2 and tm1 are the same within " + std::to_string(model.plan.margin_percent) + "% in " + where +
                     " (tm2/tm1 " + span_text(low, high, ratio_figure) + ").");
    else
      out->push_back("No difference between tm2 and tm1 was found in " + where + " (tm2/tm1 " +
                     span_text(low, high, ratio_figure) + "): " + clause + ".");
  }
  const DecidingSeries& deciding = findings.runtime_deciding;
  if (model.verdicts && deciding.open > 0)
    out->push_back(
        deciding_sentence(deciding.open, deciding.decided, deciding.runs, findings.runtime_deciding_seconds));
  // These cells have ratios but no answers, so the sentence gives the reason from family_line and
  // the span of the ratios, without naming a cell.
  if (const FindingGroup* ratios = group_of(findings.runtime, GROUP_RATIO_ONLY)) {
    std::string why = family_line(model);
    // The reason is set in the middle of a sentence, so its full stop has to go. The test comes
    // first because pop_back on an empty string is undefined.
    if (!why.empty()) why.pop_back();  // its "."
    out->push_back("No difference between tm2 and tm1 was found: " + why + " (tm2/tm1 " + ratio_span(*ratios) +
                   " across " + cells_text(ratios->cells.size()) + ").");
  }
  // Cells without a measured run on one side have no ratio to put in a span, so they are only
  // counted.
  if (const FindingGroup* none = group_of(findings.runtime, GROUP_NOTHING))
    out->push_back(cells_text(none->cells.size()) + (none->cells.size() == 1 ? " has" : " have") +
                   " nothing to compare: tm2 or tm1 has no run there that measured something.");
}

std::string shared_sentence(const SharedBound& bound) {
  std::string out = "On shared state ";
  // The caller must ensure that there is at least one cell: with none, zero equals zero here and
  // the sentence would claim that every cell is slower.
  if (bound.slower == bound.cells)
    out += "every parallel cell of 2 threads or more is slower than the sequential run";
  else if (bound.slower == 0)
    out += "every parallel cell of 2 threads or more is at least as fast as the sequential run";
  else
    out += std::to_string(bound.slower) + " of the " + cells_text(bound.cells) + " of 2 threads or more " +
           (bound.slower == 1 ? "is" : "are") + " slower than the sequential run";
  out += " (speedup " + span_text(bound.low, bound.high, ratio_figure) + ")";
  // The cost per iteration comes from the traced cells alone, while the speedups before it cover
  // the whole bound, so this clause is dropped when nothing was traced.
  if (bound.traced > 0)
    out += "; in the traced runs an iteration there costs " +
           span_text(bound.work_low, bound.work_high, significant_text) + " times what it costs in the sequential loop";
  return out + ".";
}

// Expects at least one cell; an empty list would leave the sentence without an object, so the
// caller tests for that.
std::string private_sentence(const ReportModel& model, const std::vector<int>& best) {
  std::vector<std::string> parts;
  for (int at : best) {
    const ModelCell& cell = model.cells[static_cast<size_t>(at)];
    // The state is left out because the sentence opens with it; the pass is still named when there
    // are several.
    std::string part = ratio_figure(cell.speedup) + " for " + cell.key.variant + " " + place_text(model, cell, false);
    // Both figures are left out together when there is no work per iteration, even though the busy
    // cores may be known.
    if (cell.traced && cell.explained.has_work)
      part += " (traced: " + significant_text(cell.explained.busy_cores) + " cores busy, work per iteration " +
              significant_text(cell.explained.work_per_iteration) + ")";
    parts.push_back(part);
  }
  return std::string("On private state the best speedup") + (parts.size() == 1 ? " is " : "s are ") + joined(parts) +
         ".";
}

// "1.000 at 1 thread, 0.981 at 2, 1.020 at 8 and 1.009 at 15": the cells' shares of their ceiling.
std::string shares_text(const ReportModel& model, const std::vector<int>& cells) {
  // While the list is empty the cell at hand is the first, and only that one spells out the unit;
  // the later ones give the bare number of threads.
  std::vector<std::string> parts;
  for (int at : cells) {
    const ModelCell& cell = model.cells[static_cast<size_t>(at)];
    parts.push_back(
        ratio_figure(cell.ceiling.share) + " at " +
        (parts.empty() ? count_text(cell.key.threads, "thread", "threads") : std::to_string(cell.key.threads)));
  }
  return list_text(parts, ", ", " and ");
}

// Clauses of one runtime each, which hold commas and "and" of their own.
std::string runtimes_joined(const std::vector<std::string>& parts) { return list_text(parts, "; ", "; "); }

// How close each runtime comes to the machine's ceiling up to the cores, and whether it reaches
// at least ceiling_near_share of it there; then, as a sentence of its own, past the cores.
void ceiling_sentences(const ReportModel& model, const ReportFindings& findings, std::vector<std::string>* out) {
  const std::string cores = std::to_string(model.ceiling_cores);
  const std::string near = fixed_text(ceiling_near_share, 1);
  for (const CeilingReach& reach : findings.ceiling) {
    // The pass is named only when more than one is reported, as each then repeats the same
    // sentences.
    const std::string pass =
        findings.ceiling.size() > 1 ? " in the private " + std::to_string(reach.n) + "-iteration pass" : "";
    std::vector<std::string> reached, near_names, below, past;
    for (const CeilingReach::Runtime& runtime : reach.runtimes) {
      // Cells past the cores are taken before the test for cells within them, so a runtime
      // measured only past the cores still appears in the second sentence.
      if (!runtime.past.empty()) past.push_back(runtime.variant + " " + shares_text(model, runtime.past));
      if (runtime.within.empty()) continue;
      reached.push_back(runtime.variant + " reaches " + shares_text(model, runtime.within));
      // Every runtime that enters the first list also enters exactly one of these two, so the
      // verdicts after "could use," are never empty. One low cell is enough to move a runtime out
      // of the near ones.
      if (runtime.below.empty())
        near_names.push_back(runtime.variant);
      else
        below.push_back(runtime.variant + " falls below " + near + " of it (" + shares_text(model, runtime.below) +
                        ")");
    }
    if (!reached.empty()) {
      std::string sentence =
          "Against the machine's ceiling" + pass +
          ", measured in the same rounds as T separate processes of the private sequential program started "
          "together (a runtime's median rate over the ceiling's): " +
          runtimes_joined(reached) + ". Up to the " + cores + " cores the series could use, ";
      std::vector<std::string> verdicts;
      // "Both" is said only when two runtimes are near and none is below; with a third one below
      // it would be unclear which two are meant. One near and one below read "tm1 reaches at least
      // ... of it; tm2 falls below ...".
      if (!near_names.empty())
        verdicts.push_back(near_names.size() == 2 && below.empty()
                               ? "both reach at least " + near + " of it"
                               : joined(near_names) + (near_names.size() == 1 ? " reaches" : " reach") + " at least " +
                                     near + " of it");
      verdicts.insert(verdicts.end(), below.begin(), below.end());
      out->push_back(sentence + runtimes_joined(verdicts) + ".");
    }
    // Past the cores only the shares are given, without a verdict of near or below, and the
    // sentence says which ceiling they are held against.
    if (!past.empty())
      out->push_back("Past the " + cores + " cores" + pass + ", held against the ceiling of " + cores + ": " +
                     runtimes_joined(past) + ".");
    if (!reach.unmeasured.empty()) {
      std::vector<std::string> counts;
      for (int32_t threads : reach.unmeasured) counts.push_back(std::to_string(threads));
      // The noun is singular only for a lone count of 1: "at 1 thread: that cell is", "at 8
      // threads: that cell is", "at 1 and 8 threads: those cells are".
      const bool one = counts.size() == 1;
      out->push_back("No round of the ceiling measured it" + pass + " at " + list_text(counts, ", ", " and ") +
                     (one && reach.unmeasured[0] == 1 ? " thread" : " threads") +
                     (one ? ": that cell is" : ": those cells are") + " held against nothing.");
    }
  }
}

// "tm1 at 2 threads (now/baseline 2.817, interval 2.1 to 3.5)".
std::string baseline_cell_text(const ReportModel& model, int at) {
  const ModelCell& cell = model.cells[static_cast<size_t>(at)];
  const VerdictReading& reading = cell.baseline.reading;
  return cell.key.variant + " " + place_text(model, cell) + " (now/baseline " + ratio_figure(reading.ratio) +
         ", interval " + interval_span(reading.low, reading.high) + ")";
}

void baseline_sentences(const ReportModel& model, const ReportFindings& findings, std::vector<std::string>* out) {
  // Silent when no cell was compared, unlike runtime_sentences, which explains the absence of
  // verdicts.
  if (findings.baseline_cells == 0) return;
  const std::string against = "Against the baseline " + model.baseline_path;
  bool moved = false;
  for (VerdictGroup kind : {GROUP_FASTER, GROUP_SLOWER})
    if (const FindingGroup* group = group_of(findings.baseline, kind)) {
      // The threshold of baseline_min_change_percent is only quoted here; which cells passed it
      // was settled when the groups were made.
      std::vector<std::string> parts;
      for (int at : group->cells) parts.push_back(baseline_cell_text(model, at));
      out->push_back(against + ", " + cells_text(group->cells.size()) + (group->cells.size() == 1 ? " is " : " are ") +
                     (kind == GROUP_FASTER ? "faster" : "slower") + " now by more than " +
                     std::to_string(baseline_min_change_percent) + "%: " + joined(parts) + ".");
      moved = true;
    }
  const UndecidedSpan& span = findings.baseline_undecided;
  const size_t count = span.cells;
  const double low = span.low, high = span.high;
  const std::string clause = undecided_clause(model, findings.baseline, span);
  // The baseline's path is named again only if no sentence above has named it; after one that has,
  // the remaining cells are "no other cell".
  if (count > 0)
    out->push_back((moved ? "No other cell moved against the baseline" : against + " no cell moved") +
                   std::string(" (now/baseline ") + span_text(low, high, ratio_figure) + " across " +
                   cells_text(count) + "): " + clause + ".");
  // Ratios without answers have two possible causes. Another machine is named first, even if the
  // runs were also too few, and agrees with the notice findings_sentences puts at the top.
  if (const FindingGroup* ratios = group_of(findings.baseline, GROUP_RATIO_ONLY))
    out->push_back(against + " there are no answers, " +
                   (model.baseline_other_machine ? "its machine being another"
                                                 : "its runs and these being too few across this report") +
                   " (now/baseline " + ratio_span(*ratios) + " across " + cells_text(ratios->cells.size()) + ").");
}

// "tm2 at 20000 threads": a cell against the build before, by its place alone.
std::string before_place(const ModelCell& cell, const ReportModel& model) { return place_text(model, cell); }

// A variant now against the build before, in one sentence led by its largest change: "tm2 is
// 1.31 times as fast as before at 20000 threads, faster in 3 of 5 cells (1.12 to 1.31); no cell
// got slower".
std::string before_sentence(const ReportModel& model, const BeforeFinding& finding) {
  const std::string v = finding.variant;
  // Without answers there is no direction to lead with, so the variant's whole sentence is the
  // span of its ratios.
  if (const FindingGroup* ratios = group_of(finding.groups, GROUP_RATIO_ONLY))
    return v + " now against before: no answers, the runs being too few across this report (now/before " +
           span_text(ratios->low, ratios->high, significant_text) + " across " + cells_text(ratios->cells.size()) +
           ").";
  const FindingGroup* faster = group_of(finding.groups, GROUP_FASTER);
  const FindingGroup* slower = group_of(finding.groups, GROUP_SLOWER);
  std::vector<std::string> parts;
  for (const FindingGroup* group : {faster, slower}) {
    if (!group) continue;
    // The first cell of the group is taken as its largest change. Nothing is sorted here, so
    // whatever fills the groups has to keep that order and must not leave a group empty.
    const ModelCell& lead = model.cells[static_cast<size_t>(group->cells[0])];
    // The same words serve both directions: a ratio of 1.31 is a gain and one of 0.8 a loss.
    std::string part = v + " is " + significant_text(lead.before.reading.ratio) + " times as fast as before " +
                       before_place(lead, model);
    // A single cell would only repeat the lead's ratio. The total is the variant's number of
    // cells, not the group's, hence "faster in 3 of 5 cells".
    if (group->cells.size() > 1)
      part += std::string(", ") + (group == faster ? "faster" : "slower") + " in " +
              std::to_string(group->cells.size()) + " of " + cells_text(finding.cells) + " (" +
              span_text(group->low, group->high, significant_text) + ")";
    parts.push_back(part);
  }
  const size_t count = finding.undecided.cells;
  const double low = finding.undecided.low, high = finding.undecided.high;
  const std::string clause = undecided_clause(model, finding.groups, finding.undecided);
  // No parts means neither direction has a group, so the undecided cells carry the sentence and
  // their span stands for the variant.
  if (parts.empty())
    return v + " is not called faster or slower than before in any of its " + cells_text(finding.cells) +
           " (now/before " + span_text(low, high, significant_text) + "): " + clause + ".";
  // Said only when the other direction has no group. It does not claim that the rest stayed the
  // same: the undecided cells follow in their own clause.
  if (faster && !slower) parts.push_back("no cell got slower");
  if (slower && !faster) parts.push_back("no cell got faster");
  if (count > 0) parts.push_back((count == 1 ? "the other cell: " : "the other " + cells_text(count) + ": ") + clause);
  // Semicolons throughout, the last one included, because the undecided clause may hold an "and"
  // of its own.
  return list_text(parts, "; ", "; ") + ".";
}

std::string ns_span(double least, double most) {
  // One decimal, whatever the size; the lambda is needed because span_text passes its formatter
  // only the value.
  return span_text(least, most, [](double v) { return fixed_text(v, 1); }) + " ns";
}

std::string work_span(double least, double most) { return span_text(least, most, significant_text); }

// "2 cells at 2 threads are bound by line transfers between a core pair (4.1 to 5.0 transfers
// per iteration)".
std::string regime_clause(const RegimeSpan& span) {
  const size_t n = span.cells.size();
  // Equal bounds give "2 threads", different ones "2 to 8 threads". The range does not say that
  // every count between was run.
  std::string threads = span.least_threads == span.most_threads ? count_text(span.least_threads, "thread", "threads")
                                                                : std::to_string(span.least_threads) + " to " +
                                                                      std::to_string(span.most_threads) + " threads";
  std::string out = cells_text(n) + " at " + threads + (n == 1 ? " is " : " are ");
  // Cells whose chunks did not run at once have no transfers per iteration to print, so this
  // leaves before the figures. The plural wording is spelled out here, and the single cell takes
  // the shared words.
  if (span.regime == TRANSFER_REGIME_APART)
    return out + (n == 1 ? transfer_regime_words(span.regime) : "not measured: their chunks did not run at once");
  out += transfer_regime_words(span.regime);
  return out + " (" + work_span(span.least_transfers, span.most_transfers) + " transfers per iteration)";
}

// "tm1's rounds 1 and 2, tm2's round 3": the runs by runtime, in the order of the pair runs.
std::string runs_named(const ReportModel& model, const std::vector<size_t>& runs) {
  // Two lists in step: rounds[i] holds the rounds of variants[i]. The linear search keeps the
  // order in which the runtimes first appear, so tm1's round 1, tm2's round 3 and tm1's round 2
  // become "tm1's rounds 1 and 2, tm2's round 3".
  std::vector<std::string> variants;
  std::vector<std::vector<std::string>> rounds;
  for (size_t at : runs) {
    const PairRun& run = model.transfers.pair_runs[at];
    const ModelCell& cell = model.cells[run.cell];
    std::string variant = cell.key.variant;
    // With several shared passes the same round number occurs once in each, so the iteration count
    // becomes part of the name and keeps the passes apart.
    if (model.shared.passes.size() > 1) variant += " at " + std::to_string(cell.key.n);
    size_t i = 0;
    while (i < variants.size() && variants[i] != variant) ++i;
    if (i == variants.size()) {
      variants.push_back(variant);
      rounds.emplace_back();
    }
    rounds[i].push_back(std::to_string(run.round));
  }
  std::vector<std::string> parts;
  for (size_t i = 0; i < variants.size(); ++i)
    parts.push_back(variants[i] + (rounds[i].size() == 1 ? "'s round " : "'s rounds ") +
                    list_text(rounds[i], ", ", " and "));
  return list_text(parts, ", ", ", ");
}

// "3 traced runs were on fast pairs (tm1's rounds 1 and 2, tm2's round 3; 44.0 to 47.0 ns one
// way) and an iteration cost them 9.0 to 10.5 times the sequential one, which their pairs
// predict as 8.7 to 11.2".
std::string pairs_clause(const ReportModel& model, const PairsFound& group, const std::string& one,
                         const std::string& many) {
  // The number of runs settles the grammar of the whole clause, and the caller passes both forms
  // of the pair's name. Callers leave out empty groups, which would read "0 traced runs were".
  const size_t n = group.runs.size();
  const std::string& kind = n == 1 ? one : many;
  std::string out = count_text(static_cast<int64_t>(n), "traced run", "traced runs") + (n == 1 ? " was" : " were") +
                    " on " + kind + " (" + runs_named(model, group.runs) + "; " +
                    ns_span(group.least_ns, group.most_ns) + " one way) and an iteration cost " +
                    (n == 1 ? "it " : "them ") + work_span(group.least_work, group.most_work) +
                    " times the sequential one";
  // The bounds of the prediction are read only when there is one; otherwise the clause ends with
  // the measured cost.
  if (group.predicted > 0)
    out += std::string(", which ") + (n == 1 ? "its pair predicts" : "their pairs predict") + " as " +
           work_span(group.least_predicted, group.most_predicted);
  return out;
}

// "2 traced runs' chunks did not surely run at once (tm1's rounds 3 and 5) and an iteration cost
// them 1.02 to 3.10 times the sequential one, depending on how long they took turns, which their
// traces cannot tell: left out".
std::string apart_clause(const ReportModel& model, const PairsFound& group) {
  const size_t n = group.runs.size();
  return count_text(static_cast<int64_t>(n), "traced run's", "traced runs'") + " chunks did not surely run at once (" +
         runs_named(model, group.runs) + ") and an iteration cost " + (n == 1 ? "it " : "them ") +
         work_span(group.least_work, group.most_work) +
         " times the sequential one, depending on how long they took turns, which " +
         (n == 1 ? "its trace cannot" : "their traces cannot") + " tell: left out";
}

void transfers_sentences(const ReportModel& model, const TransfersFound& found, std::vector<std::string>* out) {
  // Two independent sentences follow, one on the regimes and one on the traced pairs; either can
  // be missing.
  if (!found.has) return;
  const LineTransfers& t = model.transfers;
  if (!found.regimes.empty()) {
    std::vector<std::string> parts;
    for (const RegimeSpan& span : found.regimes) parts.push_back(regime_clause(span));
    out->push_back("In line transfers between the cores (one way " + ns_span(t.least_ns, t.most_ns) +
                   ", measured in the series), the shared state's " + joined(parts) + ".");
  }
  if (found.fast.runs.empty() && found.slow.runs.empty() && found.apart.runs.empty()) return;
  std::vector<std::string> parts;
  // When the pairs are of one kind, their runs are read from the slow group but named neutrally,
  // since "slow" would imply faster ones to compare with. With two kinds each group that has runs
  // gets its own clause, and the address of the group picks its name.
  if (!found.two_kinds && !found.slow.runs.empty())
    parts.push_back(pairs_clause(model, found.slow, "a pair of the one kind", "pairs of one kind"));
  else
    for (const auto* group : {&found.fast, &found.slow})
      if (!group->runs.empty())
        parts.push_back(pairs_clause(model, *group, group == &found.fast ? "a fast pair" : "a slow pair",
                                     group == &found.fast ? "fast pairs" : "slow pairs"));
  // Placed last and without a prediction, as these runs are set aside rather than compared.
  if (!found.apart.runs.empty()) parts.push_back(apart_clause(model, found.apart));
  out->push_back("At 2 threads, " + list_text(parts, "; ", "; ") + ".");
}

}  // namespace

std::vector<std::string> findings_sentences(const ReportModel& model) {
  std::vector<std::string> out;
  const ReportFindings& findings = model.findings;
  // Returns at once so that this is the only bullet; otherwise the sentence about missing verdicts
  // would be added to it.
  if (findings.nothing) {
    out.push_back("Nothing was measured: the results files hold no passes.");
    return out;
  }
  // Before any cell: against a baseline from another machine every cell moved by the machine.
  if (model.has_baseline && model.baseline_other_machine)
    out.push_back("The baseline " + model.baseline_path + " ran on another machine (" + model.baseline_machine +
                  ") than this series (" + model.machine +
                  "): each of its cells may differ by the machine alone, so none is called faster or slower against "
                  "it.");
  // A change against the build before is what a report of it is for: it leads.
  for (const BeforeFinding& finding : findings.before) out.push_back(before_sentence(model, finding));
  // Called without a test because it also has to explain when there are no verdicts. The shared
  // and private sentences need at least one cell and are guarded here, while the ceiling,
  // transfers and baseline steps check for themselves and may add nothing.
  runtime_sentences(model, findings, &out);
  if (findings.shared.cells > 0) out.push_back(shared_sentence(findings.shared));
  if (!findings.private_best.empty()) out.push_back(private_sentence(model, findings.private_best));
  ceiling_sentences(model, findings, &out);
  transfers_sentences(model, findings.transfers, &out);
  baseline_sentences(model, findings, &out);
  return out;
}

std::string findings_section(const ReportModel& model) {
  std::string out = "## Findings\n\n";
  // Each sentence becomes one bullet, so a sentence must not hold a line break of its own.
  for (const std::string& sentence : findings_sentences(model)) out += "- " + sentence + "\n";
  return out;
}
