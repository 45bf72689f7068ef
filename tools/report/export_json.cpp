/*
 * Turns a series record into one JSON document: the facts about the whole series first, then one
 * object per cell in the record's order. The median and range are worked out here, beside the raw
 * rates they come from. The ordered JSON type keeps keys in the order they are assigned, so the
 * order of the statements is the order in the output.
 */
#include "export_json.h"

#include <nlohmann/json.hpp>

#include "explained_fields.h"
#include "series_stats.h"

using Json = nlohmann::ordered_json;

namespace {

Json explained_json(const Explained& e) {
  Json out;
  out[explained_rounds_name] = e.rounds;
  for (const ExplainedField& field : explained_fields) {
    // One flag governs both fields that need work, so they are null together; explained_read
    // refuses one without the other.
    if (field.needs_work && !e.has_work)
      out[field.name] = nullptr;
    else
      out[field.name] = e.*field.value;
  }
  out[explained_short_name] = e.short_chunks;
  return out;
}

}  // namespace

std::string export_json(const SeriesRecord& record) {
  Json root;
  root["format"] = series_json_format;
  root["version"] = series_json_version;
  root["machine"] = record.machine;
  root["date"] = record.date;
  root["runs"] = record.runs;
  root["lists"] = {{"iterations", record.iterations}, {"threads", record.thread_list}};
  if (record.has_startup)
    root["startup_ms"] = {{"rounds", record.startup.rounds},
                          {"seq", record.startup.seq_ms},
                          {"tm1", record.startup.tm1_ms},
                          {"tm2", record.startup.tm2_ms}};
  else
    root["startup_ms"] = nullptr;

  Json cells = Json::array();
  for (const CellRecord& cell : record.cells) {
    Json item;
    item["variant"] = cell.variant;
    item["state"] = cell.state;
    item["iterations"] = cell.n;
    if (cell.seq)
      item["threads"] = "seq";
    else
      item["threads"] = cell.threads;
    item["rates"] = cell.rates;
    std::vector<int64_t> measured = stats_measured(cell.rates, cell.n);
    // An empty list has no median or range, so it is caught before either is computed.
    if (measured.empty()) {
      item["median"] = item["min"] = item["max"] = nullptr;
    } else {
      RateRange range = stats_range(measured);
      item["median"] = stats_median(measured);
      item["min"] = range.min;
      item["max"] = range.max;
    }
    // The key is left out, not set to null: explained_read would refuse a null as not an object.
    if (cell.has_explained) item["explained"] = explained_json(cell.explained);
    cells.push_back(item);
  }
  root["cells"] = cells;
  // Text that is not UTF-8 (a processor name) is replaced rather than refused.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
