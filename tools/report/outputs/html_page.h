// The report as one self-contained web page: the findings, the context lines, per pass its rates
// table, every run of each cell as points beside tm2's verdict against tm1, and where its time
// goes, then the baseline's section and the line on what the verdicts stand on. Styles and
// pictures (inline SVG) are in the page; it fetches nothing, its policy forbids every fetch,
// and it needs no script. Every text from the run folder or a file is escaped.
#pragma once

#include <string>

#include "report_model.h"

std::string html_page(const ReportModel& model);
