/*
 * Reads the optional parts of an exported cell, its explained figures and its state, and returns
 * "" or the fault. The figures are driven by the explained_fields table, which gives each one's
 * name, range, member and whether it may be null for want of work figures.
 */
#include "explained_read.h"

#include <cmath>
#include <limits>

#include "figure_text.h"
#include "run_names.h"
#include "series_json.h"
#include "shown_text.h"

std::string explained_read(const nlohmann::json& value, Explained* e) {
  if (!value.is_object()) return "\"explained\" is not an object";
  *e = Explained();
  auto rounds = value.find(explained_rounds_name);
  // A count too large for int64_t turns negative in get and so fails the test for less than 1.
  if (rounds == value.end() || !rounds->is_number_integer() || rounds->get<int64_t>() < 1 ||
      rounds->get<int64_t>() > std::numeric_limits<int>::max())
    return std::string("explained.") + explained_rounds_name + " is not a count of runs (a whole number, 1 or more)";
  e->rounds = rounds->get<int>();
  bool work = false, no_work = false;
  for (const ExplainedField& field : explained_fields) {
    auto at = value.find(field.name);
    // Null is accepted only for a field that needs work, and its member keeps the default from the
    // reset above.
    if (at != value.end() && at->is_null() && field.needs_work) {
      no_work = true;
      continue;
    }
    if (at == value.end() || !at->is_number() || !std::isfinite(at->get<double>()))
      return std::string("explained.") + field.name + " is not a number" + (field.needs_work ? " or null" : "");
    const double figure = at->get<double>();
    if (figure < field.low || figure > field.high)
      return std::string("explained.") + field.name + " is " + text_shown(at->dump()) + ", not a figure from " +
             plot_setting_text(field.low) + " to " + plot_setting_text(field.high);
    e->*field.value = figure;
    if (field.needs_work) work = true;
  }
  // The work fields must be all numbers or all null; a mix would leave has_work true beside a
  // figure that was never read.
  if (work && no_work) return "explained has one of work_per_iteration and speedup without the other";
  e->has_work = work;
  auto short_chunks = value.find(explained_short_name);
  if (short_chunks == value.end() || !short_chunks->is_boolean())
    return std::string("explained.") + explained_short_name + " is not true or false";
  e->short_chunks = short_chunks->get<bool>();
  return "";
}

std::string cell_state_read(const nlohmann::json& item, std::string* state) {
  *state = state_shared;
  auto at = item.find("state");
  if (at == item.end()) return "";
  if (at->is_string() && (at->get<std::string>() == state_shared || at->get<std::string>() == state_private)) {
    *state = at->get<std::string>();
    return "";
  }
  return std::string("has a \"state\" that is not \"") + state_shared + "\" or \"" + state_private + "\"";
}
