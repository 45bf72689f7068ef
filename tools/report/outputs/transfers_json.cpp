/*
 * Copies the model's line transfer figures into ordered JSON, either for one cell or for the whole
 * report. A figure that does not apply is written as null with its key kept, so readers find the
 * same keys in each cell or run. The exception is an unmeasured machine, where transfers_json
 * stops after the reason and the facts about the code. The runs point to their cells by index.
 */
#include "transfers_json.h"

#include "dhry_shared_lines.h"
#include "transfers_section.h"

using Json = nlohmann::ordered_json;

namespace {

const char* regime_name(TransferRegime regime) {
  switch (regime) {
    case TRANSFER_REGIME_PAIR: return "pair";
    case TRANSFER_REGIME_SERIALISED: return "serialised";
    case TRANSFER_REGIME_NEITHER: return "neither";
    case TRANSFER_REGIME_APART: return "apart";
    // There is no default case, so a compiler can warn when a new regime lacks a name; a value
    // outside the list ends up as "none" too.
    case TRANSFER_REGIME_NONE: break;
  }
  return "none";
}

Json matrix_json(const TransferMatrix& matrix) {
  Json out;
  out["round_trips"] = matrix.round_trips;
  out["cpus"] = matrix.cpus;
  out["ns"] = matrix.ns;  // [from][to], one way; 0 on the diagonal
  return out;
}

}  // namespace

Json cell_transfers_json(const ReportModel& model, size_t cell) {
  const LineTransfers& t = model.transfers;
  // The bounds check comes first, so an index past the cells that have transfers gives null.
  // nullptr turns into a JSON null here.
  if (cell >= t.cells.size() || !t.cells[cell].has) return nullptr;
  const CellTransfers& c = t.cells[cell];
  // When the chunks did not run at once, the figures derived from transfers are held back as null,
  // while the work per iteration is still given.
  const bool apart = c.regime == TRANSFER_REGIME_APART;
  Json out;
  out["latency_ns"] = c.latency_ns > 0 ? Json(c.latency_ns) : Json(nullptr);
  out["seq_ns"] = c.seq_ns;  // CPU time
  out["work_per_iteration"] = c.work;
  out["runs"] = c.runs;
  out["apart_runs"] = c.apart;  // 2-thread runs whose chunks did not run at once, not in the figures
  out["transfers_per_iteration"] = apart ? Json(nullptr) : Json(c.transfers);
  out["machine_ns_per_iteration"] = apart ? Json(nullptr) : Json(c.machine_ns);
  out["against_one_transfer"] = apart ? Json(nullptr) : Json(c.against);
  out["regime"] = regime_name(c.regime);
  out["regime_words"] = transfer_regime_words(c.regime);
  return out;
}

Json transfers_json(const ReportModel& model) {
  const LineTransfers& t = model.transfers;
  Json out;
  out["measured"] = t.measured;
  out["unmeasured"] = t.measured ? Json(nullptr) : Json(t.unmeasured);
  // A list whose items are all pairs starting with a string becomes a JSON object, not an array of
  // arrays; each item must keep that shape.
  out["code"] = {{"line_bytes", dhry_line_bytes},
                 {"accesses", dhry_shared_accesses},
                 {"lines_written", dhry_lines_written},
                 {"write_runs", dhry_line_write_runs},
                 {"lines_read_only", dhry_lines_read_only}};
  // Nothing below has a meaning without a matrix, so these keys are absent and not null.
  if (!t.measured) return out;
  out["before"] = t.before;
  out["after"] = t.after;
  out["matrix"] = matrix_json(t.matrix);
  out["fast_below_ns"] = t.fast_below_ns > 0 ? Json(t.fast_below_ns) : Json(nullptr);
  out["fast_pairs"] = t.fast_pairs;
  // A change of group can only be told from two measurements.
  out["changed_pairs"] = t.before && t.after ? Json(t.changed_pairs) : Json(nullptr);
  // Made an array at once, so that no runs gives [] and not null.
  Json runs = Json::array();
  for (const PairRun& run : t.pair_runs) {
    Json item;
    item["cell"] = run.cell;
    item["round"] = run.round;
    item["cores"] = run.cores;
    const bool timed = run.latency_ns > 0;  // else both chunks ran on one core
    item["latency_ns"] = timed ? Json(run.latency_ns) : Json(nullptr);
    // Fast or slow needs both a split between the groups and a time for this run's pair; without
    // either, false would read as slow.
    item["fast"] = t.fast_below_ns > 0 && timed ? Json(run.fast) : Json(nullptr);
    item["together"] = run.together;
    item["apart"] = run.apart;
    item["work_per_iteration"] = run.work;
    item["transfers_per_iteration"] = timed ? Json(run.transfers) : Json(nullptr);
    // The flag decides, not the number, so an unset prediction is not exported as if it were a
    // figure.
    item["predicted_work_per_iteration"] = run.predicted ? Json(run.predicted_work) : Json(nullptr);
    item["predicted_from_own_kind"] = run.predicted ? Json(run.from_own_kind) : Json(nullptr);
    runs.push_back(item);
  }
  out["pair_runs"] = runs;
  out["predicted"] = {{"runs", t.predicted_runs},
                      {"within", t.predicted_within},
                      {"margin", transfer_prediction_margin},
                      {"apart", t.apart_runs.runs},
                      {"together_least", transfer_together_least}};
  return out;
}
