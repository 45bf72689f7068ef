/*
 * Turns series held in memory into a report model and lets a test mark some of its cells as
 * traced. A model is built first; its cells are then found by place and changed through pointers
 * into the model itself, so those pointers must not outlive it. A failed step is recorded as a
 * test failure without stopping the caller.
 */
#include "model_fixture.h"

#include <gtest/gtest.h>

ReportModel model_of(const Series& shared, const Series* priv, const std::string& machine,
                     const CeilingInput* ceiling) {
  ReportInput input;
  input.machine = machine;
  input.in_series = true;
  std::string error;
  EXPECT_TRUE(state_input_make(shared, "runs", &input.shared, &error)) << error;
  if (priv) {
    EXPECT_TRUE(state_input_make(*priv, "runs/private", &input.priv, &error)) << error;
  }
  if (ceiling) input.ceiling = *ceiling;
  return report_model_build(input);
}

std::vector<ModelCell*> cells_at(ReportModel* model, const std::string& state, const std::string& variant, int32_t n,
                                 int32_t threads) {
  std::vector<ModelCell*> found;
  for (ModelCell& cell : model->cells) {
    const CellKey& key = cell.key;
    // With threads 0 the seq flag alone decides; with 4, a sequential cell is passed over whatever
    // its thread count.
    if (key.state == state && key.variant == variant && key.n == n && key.seq == (threads == 0) &&
        (threads == 0 || key.threads == threads))
      found.push_back(&cell);
  }
  return found;
}

void cells_trace(ReportModel* model, const std::string& state, const std::string& variant, int32_t n, int32_t threads,
                 const Explained& figures) {
  std::vector<ModelCell*> found = cells_at(model, state, variant, n, threads);
  EXPECT_FALSE(found.empty()) << variant << " " << n << " " << threads;
  for (ModelCell* cell : found) {
    cell->traced = true;
    cell->explained = figures;
  }
}
