// "Where the time goes": the traced figures of one pass as a table, per runtime (and state,
// when the private state was traced) and thread count.
#pragma once

#include <string>

#include "report_model.h"
#include "text_table.h"

struct TimeSection {
  std::string note;  // where the figures come from and what they are, one line
  TextTable table;
  bool short_chunks = false;  // some row's chunks were too short for the clocks: the footnote applies
  std::string left_out;       // the cells whose traces could not be used, one line; "" for none
};

// The section of the pass (and, in a shared pass with the private state beside it when the
// private state was traced, of the private pass too, with a State column), for their parallel
// runs (each thread count once, in list order) and the variants in the tables' order; false when
// no cell of the pass was traced and none lost its traces (then the table has no rows, only
// left_out).
bool time_section(const ReportModel& model, const PassView& view, TimeSection* section);

// The footnote under a table with a row marked "(inexact)", without its line end.
std::string short_chunks_footnote();

// The section in Markdown: a heading, the note, the table and the footnote when it applies;
// "" when no cell of the pass was traced.
std::string time_table(const ReportModel& model, const PassView& view);
