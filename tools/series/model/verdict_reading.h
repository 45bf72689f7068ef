// Every verdict the report shows is read here, once, as the verdicts are decided: its group, the
// ratio of the two cells' medians and the interval (VerdictReading), and for tm2 against tm1
// what the traced runs say of it (VerdictReason). The outputs word what is kept on the cell.
#pragma once

#include "ratio_rule.h"
#include "report_model.h"

// The reading of a decided ratio between the cells of figures a and b, with verdicts false where
// the report (or its section) bounds no interval.
VerdictReading verdict_reading(const RatioCell& decided, const CellFigures& a, const CellFigures& b, bool verdicts);

// True for the groups that say a side is faster or slower.
bool verdict_called(VerdictGroup group);

// The direction an answer gives: faster, slower, or none.
Verdict answer_verdict(Answer answer);

// What the traced figures of a against b say of a verdict of a against b: nothing unless both
// have work figures. Two figures closer than 5% count as the same.
VerdictReason verdict_reason_decide(const Explained* a, const Explained* b, Verdict verdict);

// verdict_reason_decide of a tm2 cell against the tm1 cell it was compared with, under its answer.
VerdictReason runtime_reason_decide(const ReportModel& model, const ModelCell& tm2);
