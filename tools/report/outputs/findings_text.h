// The findings in words: a few sentences from the report's findings (report_findings.h), each
// with its figures as the tables below print them but for the ratios, which they give at three
// significant digits. The Markdown report and the page both show these sentences.
#pragma once

#include <string>
#include <vector>

#include "report_model.h"

// The sentences, in order: the verdicts of tm2 against tm1, the shared state against the
// sequential run, the private state's best speedups, the line transfers' regimes and the
// 2-thread runs on their pairs (with a measured matrix), and what moved against the baseline. A
// sentence appears only where the cells support it.
std::vector<std::string> findings_sentences(const ReportModel& model);

// "## Findings", then each sentence as an item of a list.
std::string findings_section(const ReportModel& model);
