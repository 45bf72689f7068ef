/*
 * Reduces a cell's rates to its figures, taking median and range from the measured runs alone.
 */
#include "cell_figures.h"

CellFigures cell_figures(const std::vector<int64_t>& rates, int32_t n) {
  CellFigures figures;
  figures.measured = stats_measured(rates, n);
  figures.failed = rates.size() - figures.measured.size();
  figures.median = stats_median(figures.measured);
  figures.range = stats_range(figures.measured);
  // A single run has no spread.
  figures.noisy = figures.measured.size() > 1 && stats_noisy(figures.range);
  return figures;
}
