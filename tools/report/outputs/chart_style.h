// How the chart names and draws its curves, shared by its panels: quoted text, and each
// variant's colour and point type by pass.
#pragma once

#include <cstddef>
#include <string>

// text as a gnuplot single-quoted string: no escapes, no substitutions, so
// nothing in it can run; quotes are doubled and control characters become spaces.
std::string gnuplot_quote(const std::string& text);

// The colour of a variant's curves in a pass ("rgb '#...'"), and its point type: filled,
// or open for the second kind of line a panel draws.
std::string chart_colour(const std::string& variant, size_t pass);
std::string chart_point_type(size_t pass, bool open);
