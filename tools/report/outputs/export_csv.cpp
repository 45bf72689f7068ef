#include "export_csv.h"

#include <iterator>
#include <set>
#include <utility>

#include "figure_text.h"
#include "series_json.h"

namespace {

// The columns after the rate: the state, then where the time goes, filled in the cell's
// row "traced" only.
std::string trailing_header() {
  std::string out = std::string(",state,") + explained_rounds_name;
  for (const ExplainedField& field : explained_fields) out += std::string(",") + field.name;
  return out + "," + explained_short_name;
}

std::string explained_columns(const Explained& e) {
  std::string out = ",";
  out += std::to_string(e.rounds);
  for (const ExplainedField& field : explained_fields) {
    out += ",";
    if (!field.needs_work || e.has_work) out += exact_text(e.*field.value);
  }
  out += e.short_chunks ? ",true" : ",false";
  return out;
}

}  // namespace

std::string export_csv(const ReportModel& model) {
  std::string out = "variant,iterations,threads,run,rate" + trailing_header() + "\n";
  // A rate row leaves the columns of the traced figures empty.
  std::string no_figures(std::size(explained_fields) + 2, ',');
  // The build before's runs follow ours as variants of their own, "tm2 before": run i of each
  // came in round i with our run i.
  for (const std::vector<ModelCell>* cells : {&model.cells, &model.before_cells})
    for (const ModelCell& cell : *cells) {
      const CellKey& key = cell.key;
      const std::string variant = cells == &model.cells ? key.variant : key.variant + " " + before_name;
      std::string start = variant + "," + std::to_string(key.n) + "," +
                          (key.seq ? std::string(sequential_name) : std::to_string(key.threads)) + ",";
      for (size_t run = 0; run < cell.rates.size(); ++run)
        out += start + std::to_string(run + 1) + "," + std::to_string(cell.rates[run]) + "," + key.state + no_figures +
               "\n";
      if (cell.traced) out += start + "traced,," + key.state + explained_columns(cell.explained) + "\n";
    }
  // The ceiling's rounds, as the rows of a variant "ceiling": once per pass and process count,
  // however many cells are held against it.
  std::set<std::pair<int32_t, int32_t>> ceilings;
  for (const ModelCell& cell : model.cells) {
    const CellCeiling& ceiling = cell.ceiling;
    if (!ceiling.has || !ceilings.insert({cell.key.n, ceiling.threads}).second) continue;
    std::string start =
        std::string(ceiling_name) + "," + std::to_string(cell.key.n) + "," + std::to_string(ceiling.threads) + ",";
    for (size_t round = 0; round < ceiling.rates.size(); ++round)
      out += start + std::to_string(round + 1) + "," + std::to_string(ceiling.rates[round]) + "," + cell.key.state +
             no_figures + "\n";
  }
  return out;
}
