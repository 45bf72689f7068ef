/*
 * Reads the private state's series and lays it beside the shared one, in the rates table and in
 * the list of cells. private_series_read sets present only after reading, the comparison of the
 * lists and the passes have all succeeded; otherwise it leaves an empty PrivateSeries, for which
 * private_pass_of gives null and cells_add_private adds nothing. speedup_table_with_private writes
 * a shared and a private row per place, both through variant_cells.
 */
#include "private_series.h"

#include <sys/stat.h>

#include "figure_text.h"
#include "markdown_row.h"
#include "run_names.h"
#include "speedup_table.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// counts as no folder.
bool is_dir(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool variant_present(const Series& series, size_t v) {
  return v < series.variants.size() && !series.variants[v].runs.empty();
}

// The three cells of one variant in one row: rate, speedup, efficiency.
void variant_cells(const SeriesPass* pass, size_t v, size_t run, int32_t threads, bool seq,
                   std::vector<std::string>* row, bool* noisy) {
  // An absent variant still fills three cells, one for each of its columns in the header; fewer
  // would shift the figures of later variants to the left.
  if (!pass || v >= pass->variants.size() || !pass->variants[v].has) {
    row->insert(row->end(), {"-", "-", "-"});
    return;
  }
  const VariantPass& vp = pass->variants[v];
  // The sequential row has a rate only. run and threads are not read here, so the caller may pass
  // 0 for both.
  if (seq) {
    row->insert(row->end(), {cell_text(vp.seq, pass->n, noisy), "-", "-"});
    return;
  }
  double rate = cell_median(vp.par[run], pass->n), seq_rate = cell_median(vp.seq, pass->n);
  row->push_back(cell_text(vp.par[run], pass->n, noisy));
  row->push_back(speedup_text(rate, seq_rate));
  row->push_back(efficiency_text(rate, seq_rate, threads));
}

}  // namespace

bool private_series_read(const std::string& series_dir, const Series& shared, const std::vector<std::string>& names,
                         PrivateSeries* out, std::ostream& err) {
  *out = PrivateSeries();
  std::string dir = series_dir + "/" + series_private_dir_name;
  // Having no private folder is no fault: the result is true, with present left false.
  if (!is_dir(dir)) return true;
  SeriesRead read = series_read(dir, names, &out->series);
  for (const std::string& note : read.notes) err << "tv2report: note: " << note << "\n";
  for (const std::string& error : read.errors) err << "tv2report: " << error << "\n";
  std::string error;
  bool ok = read.errors.empty();
  // Both lists must match because the two series are later read by the same places: a pass by its
  // index, a thread count by its run.
  if (ok && (out->series.iterations != shared.iterations || out->series.thread_list != shared.thread_list)) {
    err << "tv2report: " << dir << " ran with other lists than " << series_dir << "\n";
    ok = false;
  }
  // Passes are computed only from a series that got through the checks above; any failure so far
  // ends in the reset below.
  if (ok && !series_passes(out->series, &out->passes, &error)) {
    err << "tv2report: " << error << "\n";
    ok = false;
  }
  if (!ok) {
    err << "tv2report: the report goes on without the private state\n";
    *out = PrivateSeries();
    return false;
  }
  out->present = true;
  return true;
}

const SeriesPass* private_pass_of(const PrivateSeries& priv, size_t i, int32_t n) {
  // Both the index and the iteration count have to agree, so a private pass is never laid beside a
  // shared one of another length.
  if (!priv.present || i >= priv.passes.size() || priv.passes[i].n != n) return nullptr;
  return &priv.passes[i];
}

std::string speedup_table_with_private(const SeriesPass& pass, const Series& series, const SeriesPass* priv_pass,
                                       const Series& priv_series, bool* noisy) {
  std::string out = "## " + std::to_string(pass.n) + " iterations\n\n";
  // Place v has to mean the same variant in both series: the column's name comes from the shared
  // one, the private figures from the same v.
  std::vector<size_t> shown;
  for (size_t v = 0; v < series.variants.size(); ++v)
    if (variant_present(series, v) || variant_present(priv_series, v)) shown.push_back(v);

  std::vector<std::string> header = {"Threads", "State"};
  // "---:" aligns a Markdown column right. Header and alignment row must keep the same number of
  // cells, so the loop below extends both together.
  std::vector<std::string> align = {"---:", "---"};
  for (size_t v : shown)
    for (const char* what : {" Dhrystones/s", " speedup", " efficiency"}) {
      header.push_back(series.variants[v].name + what);
      align.push_back("---:");
    }
  markdown_row(&out, header);
  markdown_row(&out, align);

  struct Side {
    const char* state;
    const SeriesPass* pass;
    const Series* series;
  };
  const Side sides[] = {{state_shared, &pass, &series}, {state_private, priv_pass, &priv_series}};
  for (const Side& side : sides) {
    std::vector<std::string> row = {"seq", side.state};
    for (size_t v : shown)
      variant_cells(variant_present(*side.series, v) ? side.pass : nullptr, v, 0, 0, true, &row, noisy);
    markdown_row(&out, row);
  }
  // run indexes the cells of both sides though only the shared thread list is walked, which holds
  // because private_series_read turns away a series with another list.
  for (size_t run = 0; run < series.threads.size(); ++run) {
    int32_t threads = series.threads[run];
    for (const Side& side : sides) {
      std::vector<std::string> row = {std::to_string(threads), side.state};
      for (size_t v : shown)
        variant_cells(variant_present(*side.series, v) ? side.pass : nullptr, v, run, threads, false, &row, noisy);
      markdown_row(&out, row);
    }
  }
  return out;
}

std::string private_series_line(int runs, const std::string& dir) {
  return "Private state: " + count_text(runs, "run", "runs") +
         " of each driver, interleaved with the shared ones, from " + dir;
}

void cells_add_private(const PrivateSeries& priv, std::vector<CellRecord>* cells) {
  if (!priv.present) return;
  // Taken by value, as the state is changed before the cell is stored.
  for (CellRecord cell : series_cells(priv.series, priv.passes)) {
    cell.state = state_private;
    cells->push_back(cell);
  }
  // Numbering comes last, over the shared and private cells together.
  cells_number(cells);
}
