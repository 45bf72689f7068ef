// Where the time goes, now against a baseline: the traced figures of every cell that both
// series traced, side by side.
#pragma once

#include <string>

#include "series_record.h"

// A Markdown section headed "### Where the time goes, now / baseline"; "" when no cell
// has traced figures on both sides (a baseline written before traces had none).
std::string baseline_explained(const SeriesRecord& now, const SeriesRecord& baseline);
