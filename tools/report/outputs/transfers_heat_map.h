// The transfer matrix as a heat map for the page: inline SVG, nothing fetched, a square per
// ordered pair (rows the CPU a line moves from, columns the one it moves to), coloured on a log
// scale from the fastest time (green) to the slowest (red), each naming its pair and time on
// hover.
#pragma once

#include <string>

#include "transfers_file.h"

// The map's colour (#rrggbb) at share of the way from the fastest time (0) to the slowest (1), on
// the log scale it is drawn on; the chart beside the report takes the same.
std::string transfers_heat_colour(double share);

// fast_below_ns, when above 0, is named in the legend as the split between fast and slow pairs.
std::string transfers_heat_map(const TransferMatrix& matrix, double fast_below_ns);
