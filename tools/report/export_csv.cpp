/*
 * Flattens the record into CSV text, building the columns shared by a cell's runs once and adding
 * run number and rate per row; a cell without rates adds no row.
 */
#include "export_csv.h"

std::string export_csv(const SeriesRecord& record) {
  std::string out = "variant,iterations,threads,run,rate\n";
  for (const CellRecord& cell : record.cells) {
    std::string start = cell.variant + "," + std::to_string(cell.n) + "," +
                        (cell.seq ? std::string("seq") : std::to_string(cell.threads)) + ",";
    for (size_t run = 0; run < cell.rates.size(); ++run)
      out += start + std::to_string(run + 1) + "," + std::to_string(cell.rates[run]) + "\n";
  }
  return out;
}
