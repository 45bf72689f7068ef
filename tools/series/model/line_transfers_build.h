// The line transfers of the report's model, built from what was read and the cells built.
#pragma once

#include "line_transfers.h"
#include "model_cells.h"

// Nothing (present false) when the series kept no matrix: the report is then as it was without.
LineTransfers line_transfers_build(const ReportInput& input, const ReportModel& model);
