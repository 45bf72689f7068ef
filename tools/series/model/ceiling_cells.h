// The machine's ceiling as a field of the private cells: each parallel cell of the private
// series gets the measurements of its pass at its thread count (or at the cores past them), its
// figures, its speedup and the cell's share of it, computed once for every output.
#pragma once

#include "model_cells.h"
#include "report_input.h"

// Gives each private parallel cell its ceiling, when some round measured it, and the model the
// ceiling's context.
void ceiling_cells_attach(const CeilingInput& ceiling, ReportModel* model);
