// The series as JSON (--json FILE), the form --baseline reads back (series_json.h).
#pragma once

#include <string>

#include "report_model.h"

std::string export_json(const ReportModel& model);
