// The chart's data and gnuplot script: rate against threads per variant per pass,
// with the sequential level and the ideal beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "passes.h"

struct ChartFiles {
  std::string data, script, png, svg;
};

// The chart's files in run_dir: tv2-scaling.{dat,gp,png,svg}.
ChartFiles chart_files(const std::string& run_dir);

// text as a gnuplot single-quoted string: no escapes, no substitutions, so
// nothing in it can run; quotes are doubled and control characters become spaces.
std::string gnuplot_quote(const std::string& text);

// True when some run of some pass has a rate to draw (threads > 0, not failed).
bool chart_has_points(const std::vector<Pass>& passes, const std::vector<VariantResults>& variants,
                      const std::vector<int32_t>& threads);

// One data block per pass (gnuplot "index"), rows ordered by threads:
// threads, each variant's rate (NaN where absent or failed), the sequential level, the ideal.
std::string chart_data(const std::vector<Pass>& passes, const std::vector<VariantResults>& variants,
                       const std::vector<int32_t>& threads);

// Draws files.data into files.png and then files.svg.
std::string chart_script(const ChartFiles& files, const std::vector<Pass>& passes,
                         const std::vector<VariantResults>& variants,
                         const std::vector<int32_t>& threads, const std::string& machine);
