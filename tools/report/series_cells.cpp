/*
 * Turns a series, held per variant and run, into passes, and the passes into flat cells that can
 * be looked up. series_passes gathers line i of every member, and series_cells flattens the result
 * and has cells_number tell repeated cells apart. cells_index and cells_find include that number
 * in their key, so cells must be numbered before they are indexed or looked up.
 */
#include "series_cells.h"

#include <algorithm>

#include "figure_text.h"

namespace {

std::string line_place(const SeriesMember& member, size_t i) {
  return member.path + ":" + std::to_string(member.lines[i].line_number);
}

bool same_key(const CellRecord& a, const CellRecord& b) {
  return a.variant == b.variant && a.state == b.state && a.n == b.n && a.seq == b.seq &&
         (a.seq || a.threads == b.threads);
}

using CellKey = CellIndex::key_type;

// A sequential cell gets 0 for its threads, so a value left in that field cannot keep two such
// cells apart; same_key ignores it likewise.
CellKey key_of(const CellRecord& cell, int occurrence) {
  return {cell.variant, cell.state, cell.n, cell.seq, cell.seq ? 0 : cell.threads, occurrence};
}

}  // namespace

bool series_passes(const Series& series, std::vector<SeriesPass>* passes, std::string* error) {
  size_t count = 0;
  for (const SeriesVariant& v : series.variants)
    for (const SeriesMember& member : v.runs) count = std::max(count, member.lines.size());

  passes->clear();
  for (size_t i = 0; i < count; ++i) {
    SeriesPass pass;
    const SeriesMember* first = nullptr;
    for (const SeriesVariant& v : series.variants) {
      VariantPass vp;
      vp.par.resize(series.threads.size());
      for (const SeriesMember& member : v.runs) {
        if (i >= member.lines.size()) continue;
        const ResultsLine& line = member.lines[i];
        // first is declared outside the variant loop, so n is checked across variants as well as
        // between runs of one variant. On a mismatch, passes keeps those finished before it.
        if (!first) {
          first = &member;
          pass.n = line.n;
        } else if (line.n != pass.n) {
          *error = line_place(*first, i) + " has iteration count " + std::to_string(pass.n) + " but " +
                   line_place(member, i) + " has " + std::to_string(line.n) +
                   "; the two files come from different lists";
          return false;
        }
        vp.has = true;
        vp.seq.push_back(line.seq_rate);
        // Rates go by position, so a line must not hold more of them than series.threads has
        // entries.
        for (size_t run = 0; run < line.rates.size(); ++run) vp.par[run].push_back(line.rates[run]);
      }
      // Pushed even when no run reached the pass, so that one index serves series.variants and
      // pass.variants alike.
      pass.variants.push_back(vp);
    }
    passes->push_back(pass);
  }
  return true;
}

std::vector<CellRecord> series_cells(const Series& series, const std::vector<SeriesPass>& passes) {
  std::vector<CellRecord> cells;
  for (const SeriesPass& pass : passes)
    for (size_t v = 0; v < series.variants.size(); ++v) {
      const VariantPass& vp = pass.variants[v];
      if (!vp.has) continue;
      CellRecord cell;
      cell.variant = series.variants[v].name;
      cell.n = pass.n;
      cell.seq = true;
      cell.rates = vp.seq;
      cells.push_back(cell);
      cell.seq = false;
      for (size_t run = 0; run < series.threads.size(); ++run) {
        cell.threads = series.threads[run];
        cell.rates = vp.par[run];
        cells.push_back(cell);
      }
    }
  cells_number(&cells);
  return cells;
}

void cells_number(std::vector<CellRecord>* cells) {
  std::map<CellKey, int> seen;
  // Looking up with occurrence 0 makes repeats share one counter. For the thread list 4, 8, 4 the
  // cells get 0, 0 and 1.
  for (CellRecord& cell : *cells) cell.occurrence = seen[key_of(cell, 0)]++;
}

CellIndex cells_index(const std::vector<CellRecord>& cells) {
  CellIndex index;
  // The index points into cells, so the vector must outlive it and must not be resized meanwhile.
  for (const CellRecord& cell : cells) index.emplace(key_of(cell, cell.occurrence), &cell);
  return index;
}

const CellRecord* cells_find(const CellIndex& index, const CellRecord& cell) {
  auto found = index.find(key_of(cell, cell.occurrence));
  return found == index.end() ? nullptr : found->second;
}

bool cells_match(const CellRecord& a, const CellRecord& b) { return same_key(a, b) && a.occurrence == b.occurrence; }

std::string cell_name(const CellRecord& cell) {
  std::string name = cell_variant_label(cell) + " " + std::to_string(cell.n) + " iterations ";
  if (cell.seq) return name + "seq";
  return name + count_text(cell.threads, "thread", "threads");
}

std::string cell_variant_label(const CellRecord& cell) {
  return cell.state == state_shared ? cell.variant : cell.variant + " " + cell.state;
}
