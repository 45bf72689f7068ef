// Report models built from series laid out in memory, for the tests of the outputs.
#pragma once

#include <string>

#include "report_model.h"

// The model of a series (and a private one beside it, with the ceiling measured for it), as the
// report builds it, with the machine line given; no verdicts decided, no traced cells.
ReportModel model_of(const Series& shared, const Series* priv = nullptr, const std::string& machine = "m",
                     const CeilingInput* ceiling = nullptr);

// Every cell of the model at the place (threads 0: the sequential run), in order.
std::vector<ModelCell*> cells_at(ReportModel* model, const std::string& state, const std::string& variant, int32_t n,
                                 int32_t threads);

// Gives every cell at the place these traced figures, as traced runs of it would.
void cells_trace(ReportModel* model, const std::string& state, const std::string& variant, int32_t n, int32_t threads,
                 const Explained& figures);
