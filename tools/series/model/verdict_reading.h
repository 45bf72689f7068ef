// Every verdict the report shows is read here, from a cell's CellVerdict: the ratio, the answer
// and its words, and the line on what the report's answers stand on. The findings, the tables'
// verdict lines, the baseline's table and the page all read verdicts through this one place.
#pragma once

#include <string>

#include "ratio_rule.h"
#include "report_model.h"

// What a verdict says, as the findings group cells by it.
enum VerdictGroup {
  GROUP_FASTER,      // the first side faster: the interval lies above 1 (beyond any minimum change)
  GROUP_SLOWER,      // the first side slower
  GROUP_SAME,        // the same within the margin
  GROUP_OPEN,        // not decided: the interval reaches across 1 or the margin
  GROUP_TOO_FEW,     // not decided: too few runs for an interval of this cell
  GROUP_RATIO_ONLY,  // the report (or its section) bounds no interval: the ratio alone
  GROUP_NOTHING,     // a side has no run that measured something
};

struct VerdictReading {
  VerdictGroup group = GROUP_NOTHING;
  double ratio = 0;          // the first side's median over the other's; 0 without both
  std::string ratio_text;    // as the tables print it: "14.960", or "-"
  std::string words;         // "tm2 faster (10.438 to 21.434)", "the same within 5% (0.981 to 1.034)",
                             // "not decided: 0.245 to 3.918", "nothing to compare"; "" for the ratio alone
  double low = 0, high = 0;  // the interval, 0 where none was bounded
};

// The verdict as decided, with verdicts false where the report (or its section) bounds no
// interval. subject names the first side in the words ("tm2 faster"); with none, "faster".
VerdictReading verdict_read(const CellVerdict& verdict, bool verdicts, const std::string& subject, int margin_percent);

// The same of a cell as ratio_rule.h decided it.
VerdictReading ratio_read(const RatioCell& decided, bool verdicts, const std::string& subject, int margin_percent);

// True for the groups that say a side is faster or slower.
bool verdict_called(VerdictGroup group);

// What the report's answers stand on, or the runs it would take for one, with its line end; ""
// when the report compares nothing.
std::string verdict_family_line(const ReportModel& model);
