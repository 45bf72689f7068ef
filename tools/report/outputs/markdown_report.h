// The report as Markdown, as it is printed: the context lines, the findings, then per pass its rates table,
// its tm2/tm1 lines and where its time goes, then the baseline's section and the line on what
// the verdicts stand on.
#pragma once

#include <string>

#include "report_model.h"

std::string markdown_report(const ReportModel& model);
