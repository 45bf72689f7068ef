// Every verdict the report shows is read here, from a cell's CellVerdict: the ratio, the answer
// and its words, and the line on what the report's verdicts stand on. The findings, the tables'
// verdict lines and the page all read verdicts through this one place.
#pragma once

#include <string>

#include "report_model.h"

enum VerdictAnswer {
  ANSWER_NOTHING,        // a side has no run that measured something
  ANSWER_RATIO_ONLY,     // the report (or its section) gives no verdicts: the ratio alone
  ANSWER_TOO_FEW,        // too few runs for this comparison to be counted
  ANSWER_FASTER,         // the first side faster
  ANSWER_SLOWER,         // the first side slower
  ANSWER_NO_DIFFERENCE,  // no clear difference
};

struct VerdictReading {
  VerdictAnswer answer = ANSWER_NOTHING;
  double ratio = 0;        // the first side's median over the other's; 0 without both
  std::string ratio_text;  // as the tables print it: "14.960", or "-"
  std::string words;       // "tm2 faster", "no clear difference", "too few runs for a verdict",
                           // "nothing to compare"; "" for the ratio alone
};

// The verdict as decided, with verdicts false where the report (or its section) can give none.
// subject names the first side in the words ("tm2 faster"); with none, "faster" or "slower".
VerdictReading verdict_read(const CellVerdict& verdict, bool verdicts, const std::string& subject);

// True for the answers that say a side is faster or slower.
bool verdict_called(VerdictAnswer answer);

// The chance, across this report, of any verdict being chance alone, or the runs it would take
// for one; "" when the report compares nothing.
std::string verdict_family_line(const ReportModel& model);
