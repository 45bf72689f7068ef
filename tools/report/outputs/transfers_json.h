// The cores' line transfers in the JSON export: a cell's figures on the cell, and the matrix,
// the code's lines and the 2-thread runs on their pairs under "line_transfers".
#pragma once

#include <nlohmann/json.hpp>

#include "report_model.h"

// The cell's transfers, its one-way time and regime; null unless it has them.
nlohmann::ordered_json cell_transfers_json(const ReportModel& model, size_t cell);

// The whole part; the caller puts it in only when model.transfers.present.
nlohmann::ordered_json transfers_json(const ReportModel& model);
