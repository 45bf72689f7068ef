#include "export_json.h"

#include <nlohmann/json.hpp>

#include "ratio_text.h"
#include "series_json.h"
#include "transfers_json.h"

using Json = nlohmann::ordered_json;

namespace {

Json explained_json(const Explained& e) {
  Json out;
  out[explained_rounds_name] = e.rounds;
  for (const ExplainedField& field : explained_fields) {
    if (field.needs_work && !e.has_work)
      out[field.name] = nullptr;
    else
      out[field.name] = e.*field.value;
  }
  out[explained_short_name] = e.short_chunks;
  return out;
}

// A cell's ratio against another as the report decided it: the ratio of the medians, the
// interval (null where no look bounded it) and the answer.
Json answer_json(const CellVerdict& verdict) {
  Json out;
  const VerdictReading& reading = verdict.reading;
  out["ratio"] = reading.ratio > 0 ? Json(reading.ratio) : Json(nullptr);
  if (reading.low > 0) {
    out["low"] = reading.low;
    out["high"] = reading.high;
  } else {
    out["low"] = out["high"] = nullptr;
  }
  out["answer"] = answer_name(verdict.decided.answer);
  // While open: the runs of each driver that would decide it, and the answer they would give.
  if (verdict.decided.answer == ANSWER_OPEN) {
    const DecidingRuns& deciding = verdict.decided.deciding;
    out["deciding_runs"] = deciding.runs > 0 ? Json(deciding.runs) : Json(nullptr);
    out["deciding_answer"] = deciding.runs > 0 ? Json(answer_name(deciding.answer)) : Json(nullptr);
  }
  return out;
}

// The median, minimum and maximum of the runs that measured something; null when none did.
void figures_put(const CellFigures& figures, Json* out) {
  if (figures.measured.empty()) {
    (*out)["median"] = (*out)["min"] = (*out)["max"] = nullptr;
    return;
  }
  (*out)["median"] = figures.median;
  (*out)["min"] = figures.range.min;
  (*out)["max"] = figures.range.max;
}

// A private cell's ceiling: the processes it was measured at, every round's rate, their
// median, minimum and maximum, its speedup and the cell's share of it (null where nothing
// measured them).
Json ceiling_json(const CellCeiling& ceiling) {
  Json out;
  out["threads"] = ceiling.threads;
  out["rates"] = ceiling.rates;
  figures_put(ceiling.figures, &out);
  out["speedup"] = ceiling.speedup > 0 ? Json(ceiling.speedup) : Json(nullptr);
  out["share"] = ceiling.share > 0 ? Json(ceiling.share) : Json(nullptr);
  return out;
}

// A cell's key, its runs and their figures.
Json cell_json(const ModelCell& cell) {
  Json item;
  item["variant"] = cell.key.variant;
  item["state"] = cell.key.state;
  item["iterations"] = cell.key.n;
  if (cell.key.seq)
    item["threads"] = sequential_name;
  else
    item["threads"] = cell.key.threads;
  item["rates"] = cell.rates;
  figures_put(cell.figures, &item);
  return item;
}

}  // namespace

std::string export_json(const ReportModel& model) {
  Json root;
  root["format"] = series_json_format;
  root["version"] = series_json_version;
  root["machine"] = model.machine;
  root["date"] = model.date;
  if (model.has_machine)
    root["series_machine"] = {{"cpu", model.series_machine.cpu},
                              {"cores_usable", model.series_machine.usable},
                              {"cores_online", model.series_machine.online},
                              {"compiler", model.series_machine.compiler},
                              {"flags", model.series_machine.flags}};
  root["runs"] = model.shared.runs;
  root["lists"] = {{"iterations", model.shared.iterations}, {"threads", model.shared.thread_list}};
  if (model.priv.present && !model.private_beside)
    root["private_lists"] = {{"iterations", model.priv.iterations}, {"threads", model.priv.thread_list}};
  if (model.has_startup)
    root["startup_ms"] = {{"rounds", model.startup.rounds},
                          {sequential_name, model.startup.seq_ms},
                          {run_variant_tm1.name, model.startup.tm1_ms},
                          {run_variant_tm2.name, model.startup.tm2_ms}};
  else
    root["startup_ms"] = nullptr;
  root["plan"] = {{"looks", model.plan.looks}, {"margin_percent", model.plan.margin_percent}};
  // What would decide the open tm2/tm1 cells: a series of them alone.
  const DecidingSeries& deciding = model.findings.runtime_deciding;
  root["deciding"] = {{"open", deciding.open},
                      {"decided", deciding.decided},
                      {"runs", deciding.runs > 0 ? Json(deciding.runs) : Json(nullptr)},
                      {"seconds", deciding.runs > 0 ? Json(model.findings.runtime_deciding_seconds) : Json(nullptr)}};
  if (model.has_before) root["before"] = {{"dir", model.before_dir}, {"runs", model.before_shared.runs}};

  Json cells = Json::array();
  for (const ModelCell& cell : model.cells) {
    Json item = cell_json(cell);
    if (cell.traced) item["explained"] = explained_json(cell.explained);
    if (cell.runtime.compared) item["against_tm1"] = answer_json(cell.runtime);
    if (cell.before.compared) item["against_before"] = answer_json(cell.before);
    if (cell.baseline.compared) item["against_baseline"] = answer_json(cell.baseline);
    if (cell.ceiling.has) item["ceiling"] = ceiling_json(cell.ceiling);
    if (model.transfers.present) item["transfers"] = cell_transfers_json(model, cells.size());
    cells.push_back(item);
  }
  root["cells"] = cells;
  if (model.transfers.present) root["line_transfers"] = transfers_json(model);
  // The build before's cells, as ours are, without answers of their own.
  if (model.has_before) {
    Json before = Json::array();
    for (const ModelCell& cell : model.before_cells) before.push_back(cell_json(cell));
    root["before_cells"] = before;
  }
  // Text that is not UTF-8 (a processor name) is replaced rather than refused.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
