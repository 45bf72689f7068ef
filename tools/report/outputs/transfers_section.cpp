/*
 * Puts the line transfer figures into sentences and two tables, one by cell and one by traced
 * 2-thread run. transfers_parts builds them from the model, and transfers_markdown only adds
 * headings and spacing. How much is built depends on the model: nothing without transfers, the
 * reason and the code's facts when they could not be measured, and no table of runs when there are
 * none. The figures arrive already computed, so the formulas in the texts describe work done
 * elsewhere and must be kept in line with it.
 */
#include "transfers_section.h"

#include <cmath>

#include "dhry_shared_lines.h"
#include "figure_text.h"
#include "markdown_row.h"

namespace {

std::string ns_text(double ns) { return fixed_text(ns, 1) + " ns"; }

// A run or cell with no pair of cores to time has no one-way time.
std::string latency_text(double ns) { return ns > 0 ? ns_text(ns) : "-"; }

// Counts on at least one of before and after being set: the last wording is chosen when before is
// false, without a look at after.
std::string matrix_line(const LineTransfers& t) {
  std::string when = t.before && t.after ? "before and after the traced runs"
                     : t.before ? "before the traced runs (the measurement after them is missing or could not be read)"
                                : "after the traced runs (the measurement before them is missing or could not be read)";
  std::string out = "Measured " + when + ", " + count_text(t.matrix.round_trips, "round trip", "round trips") +
                    " a pair: " + count_text(static_cast<int64_t>(t.pairs), "ordered pair", "ordered pairs") + " of " +
                    count_text(static_cast<int64_t>(t.matrix.cpus.size()), "CPU", "CPUs") +
                    ", a written line moves one way in " + ns_text(t.least_ns) + " to " + ns_text(t.most_ns) +
                    ", median " + ns_text(t.median_ns);
  // A split of 0 or less means the times did not part into two groups, so there is nothing to
  // count as fast or slow.
  if (t.fast_below_ns <= 0) return out + "; the pairs make one group.";
  // The slow pairs are the remainder: 12 pairs with 4 fast leave 8. The fast count must therefore
  // not exceed the total.
  out += "; " + std::to_string(t.fast_pairs) + " pairs are fast (under " + ns_text(t.fast_below_ns) + "), " +
         std::to_string(t.pairs - t.fast_pairs) + " slow";
  if (t.before && t.after)
    out += ", and " + count_text(static_cast<int64_t>(t.changed_pairs), "pair", "pairs") +
           " changed group between the two measurements";
  return out + ".";
}

// These numbers come from dhry_shared_lines.h and not from the model, so the sentence also stands
// where nothing could be measured.
std::string code_line() {
  return "One iteration of the benchmark writes " + std::to_string(dhry_lines_written) + " distinct " +
         std::to_string(dhry_line_bytes) + "-byte lines of the shared variables, in " +
         std::to_string(dhry_line_write_runs) + " runs of stores to one line, and only reads " +
         count_text(dhry_lines_read_only, "more line", "more lines") + " (" + std::to_string(dhry_shared_accesses) +
         " accesses, counted from the code).";
}

// One wording of the limit for both the left-out sentence and the note over the runs, so the two
// cannot differ.
std::string together_least_text() { return percent_text(transfer_together_least); }

// The runs left out, and why: an iteration a chunk runs alone costs one sequential iteration.
std::string apart_line(const LineTransfers& t) {
  const PairGroup& apart = t.apart_runs;
  if (apart.runs == 0) return "";
  const size_t all = t.pair_runs.size();
  const bool one = apart.runs == 1;
  // With 5 runs this starts "1 of 5 runs is" or "2 of 5 runs are"; when all are left out it is
  // "The only run is" or "All 5 runs are".
  std::string out = apart.runs < all
                        ? std::to_string(apart.runs) + " of " + std::to_string(all) + (one ? " runs is" : " runs are")
                    : one ? "The only run is"
                          : "All " + std::to_string(all) + " runs are";
  out += " left out of the 2-thread figures: " + std::string(one ? "its" : "their") +
         " chunks surely ran at once for less than " + together_least_text() +
         " of their CPU time. An iteration run alone costs one sequential iteration on any pair, and a trace does "
         "not tell how long the chunks took turns, so what " +
         (one ? "it" : "they") + " cost (" + span_text(apart.least_work, apart.most_work, significant_text) +
         " times the sequential iteration) says nothing of " + (one ? "its pair" : "their pairs");
  // Added only when no run remains to test the pairs with.
  if (apart.runs == all) out += "; the machine was too busy to test the pairs (trace on a quieter one)";
  return out + ".";
}

std::string prediction_line(const LineTransfers& t) {
  // True when each run is left out, and also when there are no runs at all, as both counts are
  // then 0. In the first case apart_line does the explaining.
  if (t.pair_runs.size() == t.apart_runs.runs) return "";
  // At least one run's chunks ran at once here, yet none was predicted. The wording depends on
  // whether other runs were left out, since "one traced run" would be wrong beside them.
  if (t.predicted_runs == 0)
    return t.apart_runs.runs > 0
               ? "Only one traced run's chunks ran at once, and one run predicts nothing: another is needed (tv2runs "
                 "--traces)."
               : "One traced run of a 2-thread cell predicts nothing: another is needed (tv2runs --traces).";
  // The margin is a fraction, so 0.1 would print as 10%. By the formula in the text, a median of 4
  // transfers, a pair time of 50 ns and a sequential iteration of 100 ns predict 1 + 4 x 50 / 100
  // = 3 for chunks at once all the time.
  std::string out = "The pair's one-way time predicts a 2-thread run's work per iteration within " +
                    std::to_string(std::lround(transfer_prediction_margin * 100)) + "% in " +
                    std::to_string(t.predicted_within) + " of " +
                    count_text(static_cast<int64_t>(t.predicted_runs), "run", "runs") +
                    " (at once, 1 + the median transfers per iteration of the other runs on pairs of its kind x the "
                    "pair's time / the sequential iteration's; the share of the run's CPU time its chunks were not "
                    "surely at once counted as the sequential iteration's).";
  const PairGroup &fast = t.fast_runs, &slow = t.slow_runs;
  // The two ranges are there to be compared, so they appear only when both groups have a run.
  if (t.fast_below_ns > 0 && fast.runs > 0 && slow.runs > 0)
    out += " On fast pairs an iteration cost " + span_text(fast.least_work, fast.most_work, significant_text) +
           " times the sequential one (" + count_text(static_cast<int64_t>(fast.runs), "run", "runs") +
           "), on slow pairs " + span_text(slow.least_work, slow.most_work, significant_text) + " (" +
           count_text(static_cast<int64_t>(slow.runs), "run", "runs") + ").";
  return out;
}

// Cores 0 and 4 give "0-4"; an empty list gives "-", like other cells without a value.
std::string cores_text(const std::vector<int>& cores) {
  std::string out;
  for (int core : cores) {
    if (!out.empty()) out += '-';
    out += std::to_string(core);
  }
  return out.empty() ? "-" : out;
}

}  // namespace

// The JSON export uses these words next to its own short names, so a new regime needs an entry in
// both switches.
std::string transfer_regime_words(TransferRegime regime) {
  switch (regime) {
    case TRANSFER_REGIME_PAIR: return "bound by line transfers between a core pair";
    case TRANSFER_REGIME_SERIALISED: return "serialised on the shared lines";
    case TRANSFER_REGIME_NEITHER: return "not paced by line transfers";
    case TRANSFER_REGIME_APART: return "not measured: its chunks did not run at once";
    case TRANSFER_REGIME_NONE: break;
  }
  return "-";
}

TransfersParts transfers_parts(const ReportModel& model) {
  TransfersParts parts;
  const LineTransfers& t = model.transfers;
  // present and measured differ: without the first there is no section, while without the second
  // the section still gives the reason.
  if (!t.present) return parts;
  if (!t.measured) {
    parts.lines.push_back("The line transfers between the cores cannot be measured here: " + t.unmeasured + ".");
    parts.lines.push_back(code_line());
    return parts;
  }
  parts.lines.push_back(matrix_line(t));
  parts.lines.push_back(code_line());
  // Either sentence may be empty and is then dropped, so no blank line reaches the output.
  for (const std::string& line : {prediction_line(t), apart_line(t)})
    if (!line.empty()) parts.lines.push_back(line);

  // By these formulas, work of 3 with a sequential iteration of 100 ns and a one-way time of 50 ns
  // makes (3 - 1) x 100 / 50 = 4 transfers per iteration.
  parts.cells_note =
      "Work per iteration = chunk CPU time per iteration / the sequential loop's CPU time per iteration, at 2 "
      "threads from the runs whose chunks ran at once; transfers per iteration = (work per iteration - 1) x the "
      "sequential iteration's time / the one-way time between the cores the chunks ran on (the mean over their "
      "ordered pairs); machine-wide per iteration = the runs' wall time over all their iterations, against one such "
      "transfer.";
  TextTable& cells = parts.cells;
  table_column(&cells, "Runtime", true);
  for (const char* name : {"Iterations", "Threads", "Work per iteration", "One-way time", "Transfers per iteration",
                           "Machine-wide per iteration", "Against one transfer"})
    table_column(&cells, name, false);
  table_column(&cells, "Regime", true);
  // t.cells runs parallel to model.cells: the same index reads both, so it must keep that order
  // and not be longer.
  for (size_t i = 0; i < t.cells.size(); ++i) {
    const CellTransfers& c = t.cells[i];
    if (!c.has) continue;
    const ModelCell& cell = model.cells[i];
    const bool apart = c.regime == TRANSFER_REGIME_APART;
    // The nine values follow the nine headings above. A cell whose chunks ran apart keeps its work
    // and one-way time, but the figures that rest on transfers become "-".
    cells.rows.push_back({cell.key.variant, std::to_string(cell.key.n), std::to_string(cell.key.threads),
                          significant_text(c.work), latency_text(c.latency_ns),
                          apart ? "-" : significant_text(c.transfers), apart ? "-" : ns_text(c.machine_ns),
                          apart ? "-" : significant_text(c.against), transfer_regime_words(c.regime)});
  }

  // Returning before the note is set leaves both it and its table empty.
  if (t.pair_runs.empty()) return parts;
  parts.pairs_note =
      "Each traced run of a 2-thread cell on the cores its two chunks ran on, their one-way time as measured right "
      "after the run where tv2runs did so, else the matrix's; together, the share of the chunks' CPU time they "
      "surely ran at once; predicted from the median transfers per iteration of the other runs on pairs of its kind "
      "(of either kind where it is the only one) at this pair's one-way time, for the share together, where its "
      "chunks ran at once for " +
      together_least_text() + " of it or more.";
  TextTable& pairs = parts.pairs;
  table_column(&pairs, "Runtime", true);
  for (const char* name : {"Iterations", "Round", "Cores", "One-way time"}) table_column(&pairs, name, false);
  table_column(&pairs, "Timed", true);
  table_column(&pairs, "Pair", true);
  for (const char* name : {"Together", "Work per iteration", "Transfers per iteration", "Predicted", "Off by"})
    table_column(&pairs, name, false);
  for (const PairRun& run : t.pair_runs) {
    // run.cell is used as an index into model.cells without a check, so it has to be valid.
    const ModelCell& cell = model.cells[run.cell];
    // The twelve values follow the headings above. Without a one-way time, the columns for how it
    // was timed, the kind of pair and the transfers all show "-". In the last column "apart" wins
    // over a prediction, and a plus sign is put in front of differences from 0 up.
    pairs.rows.push_back({cell.key.variant, std::to_string(cell.key.n), std::to_string(run.round),
                          cores_text(run.cores), latency_text(run.latency_ns),
                          run.latency_ns <= 0 ? "-"
                          : run.right_after   ? "right after"
                                              : "matrix",
                          t.fast_below_ns <= 0 || run.latency_ns <= 0 ? "-"
                          : run.fast                                  ? "fast"
                                                                      : "slow",
                          percent_text(run.together), significant_text(run.work),
                          run.latency_ns > 0 ? significant_text(run.transfers) : "-",
                          run.predicted ? significant_text(run.predicted_work) : "-",
                          run.apart       ? "apart"
                          : run.predicted ? (run.off >= 0 ? "+" : "") + percent_text(run.off)
                                          : "-"});
  }
  return parts;
}

std::string transfers_markdown(const ReportModel& model) {
  if (!model.transfers.present) return "";
  const TransfersParts parts = transfers_parts(model);
  std::string out = std::string("## ") + transfers_section_heading + "\n\n";
  for (const std::string& line : parts.lines) out += line + "\n";
  // Each note is printed only together with its table, so a section without rows ends after its
  // sentences.
  if (!parts.cells.rows.empty()) out += "\n" + parts.cells_note + "\n\n" + markdown_table(parts.cells);
  if (!parts.pairs.rows.empty())
    out += std::string("\n### ") + transfers_pairs_heading + "\n\n" + parts.pairs_note + "\n\n" +
           markdown_table(parts.pairs);
  return out;
}
