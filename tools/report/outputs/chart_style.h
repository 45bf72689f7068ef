// How the chart names and draws its curves, shared by its panels: quoted text, and each
// variant's colour and point type by pass.
#pragma once

#include <cstddef>
#include <string>

// text as a gnuplot single-quoted string: no escapes, no substitutions, so
// nothing in it can run; quotes are doubled and control characters become spaces.
std::string gnuplot_quote(const std::string& text);

// The colour of a variant's curves in a pass ("#0d47a1"): tm1 blues, tm2 reds to yellows, a
// lighter one for each later pass.
std::string chart_shade(const std::string& variant, size_t pass);

// The ceilings' colour, by their place among the ceiling curves: black, then greys.
std::string chart_ceiling_shade(size_t index);

// The colour of a variant's curves in a pass for gnuplot ("rgb '#...'"), and its point type: filled,
// or open for the second kind of line a panel draws.
std::string chart_colour(const std::string& variant, size_t pass);
std::string chart_point_type(size_t pass, bool open);
