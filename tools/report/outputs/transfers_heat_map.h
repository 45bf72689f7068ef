// The transfer matrix as a heat map for the page: inline SVG, nothing fetched, a square per
// ordered pair (rows the CPU a line moves from, columns the one it moves to), coloured on a log
// scale from the fastest time (green) to the slowest (red), each naming its pair and time on
// hover.
#pragma once

#include <string>

#include "transfers_file.h"

// fast_below_ns, when above 0, is named in the legend as the split between fast and slow pairs.
std::string transfers_heat_map(const TransferMatrix& matrix, double fast_below_ns);
