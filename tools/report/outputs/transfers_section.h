// The report's part on the cores' line transfers, as words and tables that the Markdown report
// and the page render alike: the matrix measured around the traced runs, what one iteration
// writes, each shared cell in transfers and its regime, and each 2-thread run on its pair.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"
#include "text_table.h"

inline constexpr const char* transfers_section_heading = "Line transfers between the cores";
inline constexpr const char* transfers_pairs_heading = "The 2-thread runs on their pairs of cores";

struct TransfersParts {
  std::vector<std::string> lines;  // the matrix (or why it is missing), the code, the prediction
  TextTable cells;                 // each shared cell of 2 threads or more, in transfers
  std::string cells_note;
  TextTable pairs;  // each traced run of a 2-thread shared cell
  std::string pairs_note;
};

// The words of a regime.
std::string transfer_regime_words(TransferRegime regime);

// Nothing is to be shown unless model.transfers.present.
TransfersParts transfers_parts(const ReportModel& model);

// The part as Markdown; "" without a matrix.
std::string transfers_markdown(const ReportModel& model);
