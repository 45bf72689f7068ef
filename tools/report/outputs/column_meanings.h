// What each column of the report's tables means, in a line: the page shows it on hover over the
// column's heading and in a legend under the table.
#pragma once

#include <string>

// The meaning of a column by its heading; a variant's own columns ("tm1 speedup") read as their
// kind ("speedup"). "" for a heading without one.
std::string column_meaning(const std::string& heading);
