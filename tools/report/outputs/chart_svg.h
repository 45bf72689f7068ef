// The chart in the page: its panels as inline SVG pictures drawn from the model, the same curves
// as the chart beside the report (chart_curves.h). Dhrystones per second against threads (medians
// joined, bars from the slowest run to the fastest, the build before's medians dashed beside); the speedup over the
// sequential run, with the private state's lines and the machine's ceiling (or the ideal diagonal where none was
// measured) and the sequential level; and with traced runs of the shared state, cores busy and work per iteration. Log
// scales on both axes, every point's figure on hover, each panel's key under it.
#pragma once

#include <string>

#include "report_model.h"

// The panels side by side in a block of class "charts", each an <svg class="chart"> with its
// panel's name in data-panel ("rates", "speedup", "explained") and each line a <g class="line">
// naming its data-kind, data-variant, data-state and data-iterations, its points (and bars)
// their data-threads. "" when there is no parallel run with a rate to draw.
std::string chart_svg(const ReportModel& model);
