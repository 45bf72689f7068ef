/*
 * Reads an exported series back from JSON into a BaselineInput and refuses it at the first thing
 * that does not fit. The text is parsed without exceptions, and only when that fails is it parsed
 * again, to find the line and the reason. Format and version are checked before the record is
 * cleared; then the machine, date, runs and cells are filled in, and last the cells are numbered
 * by their order. The helpers return "" or a bare fault, to which baseline_read adds the path and
 * place. A later fault leaves the record partly filled, so use it only after true.
 */
#include "baseline_read.h"

#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "explained_read.h"
#include "results_format.h"
#include "series_json.h"
#include "shown_text.h"
#include "whole_file.h"

using Json = nlohmann::json;

namespace {

// Accepts every value and keeps where and why parsing stopped: the parser's message
// without its exception tag, and the byte it had read up to.
struct ParseFault {
  size_t position = 0;
  std::string message;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(size_t) { return true; }
  bool key(Json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t at, const std::string&, const nlohmann::detail::exception& fault) {
    position = at;
    message = fault.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: <reason>"
    size_t reason = message.find(": ");
    if (reason != std::string::npos) message = message.substr(reason + 2);
    return false;
  }
};

std::string syntax_fault(const std::string& path, const std::string& text) {
  ParseFault fault;
  Json::sax_parse(text, &fault);
  size_t end = fault.position > 0 ? fault.position - 1 : 0;
  if (end > text.size()) end = text.size();
  int line = 1;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line;
  return path + ":" + std::to_string(line) + ": " + text_shown(fault.message, std::string::npos, true);
}

// Takes only numbers written as integers, so 3.0 is refused, and leaves *out alone on failure.
// high must not be negative, since it is cast to unsigned below.
bool whole_in(const Json& value, int64_t low, int64_t high, int64_t* out) {
  if (!value.is_number_integer()) return false;
  // Checked while still unsigned: 18446744073709551615 read as int64_t would become -1 and pass as
  // an iteration count, whose low bound is negative.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high)) return false;
  int64_t number = value.get<int64_t>();
  if (number < low || number > high) return false;
  *out = number;
  return true;
}

// The machine a baseline's series kept, as the export writes it; "" or what is wrong.
std::string machine_read_json(const Json& value, Machine* machine) {
  if (!value.is_object()) return "is not an object";
  for (const auto& [key, text] :
       {std::pair{"cpu", &machine->cpu}, {"compiler", &machine->compiler}, {"flags", &machine->flags}}) {
    auto found = value.find(key);
    if (found == value.end() || !found->is_string()) return std::string("has no \"") + key + "\" text";
    *text = found->get<std::string>();
  }
  // usable has to be read first, because it is the lower bound for online: 8 usable with 4 online
  // fails on the second call.
  int64_t usable = 0, online = 0;
  auto found_usable = value.find("cores_usable"), found_online = value.find("cores_online");
  if (found_usable == value.end() || found_online == value.end() ||
      !whole_in(*found_usable, 1, std::numeric_limits<int32_t>::max(), &usable) ||
      !whole_in(*found_online, usable, std::numeric_limits<int32_t>::max(), &online))
    return "has no \"cores_usable\" and \"cores_online\" (whole numbers, 1 <= usable <= online)";
  machine->usable = static_cast<int>(usable);
  machine->online = static_cast<int>(online);
  return "";
}

// The fault of one cell, or "".
std::string cell_read(const Json& item, BaselineCell* cell) {
  // The cell must come in fresh: rates are appended and seq is only ever set to true, so values
  // from an earlier cell would stay.
  if (!item.is_object()) return "is not an object";
  constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();
  constexpr int64_t int32_min = std::numeric_limits<int32_t>::min();
  int64_t number = 0;
  auto variant = item.find("variant");
  if (variant == item.end() || !variant->is_string()) return "has no \"variant\" name";
  // Text of the file is shown on the terminal: escaped, so none of its bytes act there.
  cell->key.variant = text_shown(variant->get<std::string>());
  auto n = item.find("iterations");
  if (n == item.end() || !whole_in(*n, int32_min, int32_max, &number))
    return "has no \"iterations\" count (a 32-bit whole number)";
  cell->key.n = static_cast<int32_t>(number);
  auto threads = item.find("threads");
  // A sequential cell keeps threads at its default 0; the text "seq" is the only one accepted
  // here, and a thread count has to be a number.
  if (threads != item.end() && threads->is_string() && threads->get<std::string>() == sequential_name) {
    cell->key.seq = true;
  } else if (threads != item.end() && whole_in(*threads, int32_min, int32_max, &number)) {
    cell->key.threads = static_cast<int32_t>(number);
  } else {
    return "has no \"threads\" (\"seq\" or a 32-bit whole number)";
  }
  auto rates = item.find("rates");
  if (rates == item.end() || !rates->is_array()) return "has no \"rates\" list";
  for (size_t i = 0; i < rates->size(); ++i) {
    // The first check keeps the value within int64_t and the second within what the report can
    // hold, so each fault gets its own reason. An empty list passes with no rates.
    if (!whole_in((*rates)[i], 0, std::numeric_limits<int64_t>::max(), &number))
      return "rates[" + std::to_string(i) + "] is not a rate (a whole number, 0 or more)";
    if (number > results_rate_max)
      return "rates[" + std::to_string(i) + "] is beyond the largest rate the report holds (" +
             std::to_string(results_rate_max) + ")";
    cell->rates.push_back(number);
  }
  std::string why = cell_state_read(item, &cell->key.state);
  if (!why.empty()) return why;
  auto explained = item.find("explained");
  // The object may be left out, but a null in its place is a fault, as explained_read wants an
  // object.
  if (explained != item.end()) {
    why = explained_read(*explained, &cell->explained);
    if (!why.empty()) return why;
    cell->has_explained = true;
  }
  return "";
}

}  // namespace

bool baseline_read(const std::string& path, BaselineInput* record, std::string* error) {
  std::string text;
  if (!file_read(path, &text, error)) return false;
  // With exceptions off, bad text comes back as a discarded value, which carries neither position
  // nor reason; syntax_fault parses once more to get them.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    *error = syntax_fault(path, text);
    return false;
  }

  auto fault = [&](const std::string& why) {
    *error = path + ": " + why;
    return false;
  };
  if (!root.is_object()) return fault("not a series written by tv2report --json (not an object)");
  auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != series_json_format)
    return fault(std::string("not a series written by tv2report --json (no \"format\": \"") + series_json_format +
                 "\")");
  auto version = root.find("version");
  int64_t number = 0;
  // Both bounds are the same number, so just this one version is accepted, neither older nor
  // newer.
  if (version == root.end() || !whole_in(*version, series_json_version, series_json_version, &number))
    return fault("version is not " + std::to_string(series_json_version));

  *record = BaselineInput();
  record->path = path;
  auto machine = root.find("machine"), date = root.find("date");
  if (machine == root.end() || !machine->is_string()) return fault("has no \"machine\" line");
  if (date == root.end() || !date->is_string()) return fault("has no \"date\"");
  record->machine = text_shown(machine->get<std::string>(), std::string::npos, true);
  record->date = text_shown(date->get<std::string>(), std::string::npos, true);
  // A series without a kept machine is still a good baseline; has_machine stays false then, and is
  // set only once the whole machine has been read.
  if (auto kept = root.find("series_machine"); kept != root.end()) {
    std::string why = machine_read_json(*kept, &record->series_machine);
    if (!why.empty()) return fault("\"series_machine\" " + why);
    record->has_machine = true;
  }
  auto runs = root.find("runs");
  if (runs == root.end() || !whole_in(*runs, 1, std::numeric_limits<int32_t>::max(), &number))
    return fault("has no \"runs\" count (a whole number, 1 or more)");
  record->runs = static_cast<int>(number);

  auto cells = root.find("cells");
  if (cells == root.end() || !cells->is_array()) return fault("has no \"cells\" list");
  for (size_t i = 0; i < cells->size(); ++i) {
    BaselineCell cell;
    std::string why = cell_read((*cells)[i], &cell);
    if (!why.empty()) return fault("cells[" + std::to_string(i) + "] " + why);
    record->cells.push_back(cell);
  }
  // The pointers are taken only after the last push_back, which could move the cells and leave
  // earlier pointers dangling. The occurrence is not read from the file but counted here, so the
  // order of the cells matters.
  std::vector<CellKey*> keys;
  for (BaselineCell& cell : record->cells) keys.push_back(&cell.key);
  cell_keys_number(keys);
  return true;
}
