// The chart's panels in the page, from a model laid out in memory: a line broken where every run
// of a place failed, the ideal diagonal where no ceiling was measured, no traced panel without
// traced runs, and no picture at all with nothing to draw.
#include "chart_svg.h"

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "text_file.h"

namespace {

// tm1 alone at threads 2, 4, 8 and 16 over three runs of 1000 iterations: every run at 8 threads
// failed, and with fail_all every parallel run.
Series four_places(bool fail_all) {
  Series series;
  series.runs = 3;
  series.threads = {2, 4, 8, 16};
  SeriesVariant tm1;
  tm1.name = "tm1";
  for (int run = 0; run < 3; ++run) {
    ResultsLine line;
    line.n = 1000;
    line.seq_rate = 1000 + run;
    line.rates = {1800, 3000, 0, 5000 + run};
    if (fail_all) line.rates = {0, 0, 0, 0};
    tm1.runs.push_back({"rv2tm1.x.txt", {line}, {}});
  }
  series.variants = {tm1, SeriesVariant{"tm2", {}}};
  return series;
}

// The picture of a panel in the page's charts, "" where there is none.
std::string panel_of(const std::string& charts, const std::string& name) {
  const size_t at = charts.find("data-panel=\"" + name + "\"");
  return at == std::string::npos ? "" : charts.substr(at, charts.find("</svg>", at) - at);
}

TEST(ChartSvg, ALineBreaksWhereEveryRunFailedAndTheIdealStandsWithoutACeiling) {
  const std::string charts = chart_svg(model_of(four_places(false)));
  EXPECT_EQ(count_of(charts, "<svg class=\"chart\""), 2u) << charts;
  EXPECT_EQ(panel_of(charts, "explained"), "");  // no traced runs
  for (const char* name : {"rates", "speedup"}) {
    const std::string panel = panel_of(charts, name);
    SCOPED_TRACE(name);
    // Three places measured; 2 and 4 joined, 16 on its own past the failed 8.
    EXPECT_EQ(count_of(panel, "class=\"mark\""), 3u) << panel;
    EXPECT_EQ(count_of(panel, "class=\"mark\" data-threads=\"8\""), 0u) << panel;
    ASSERT_EQ(count_of(panel, "<polyline"), 1u) << panel;
    const size_t points = panel.find("points=\"", panel.find("<polyline"));
    const std::string joined = panel.substr(points + 8, panel.find('"', points + 8) - points - 8);
    EXPECT_EQ(count_of(joined, ","), 2u) << joined;
  }
  EXPECT_EQ(count_of(panel_of(charts, "speedup"), "class=\"ideal\""), 1u);
  EXPECT_EQ(count_of(panel_of(charts, "speedup"), ">ideal (threads x sequential)<"), 1u);  // in the key
  EXPECT_EQ(count_of(panel_of(charts, "rates"), "class=\"bar\""), 3u);
}

TEST(ChartSvg, NothingToDrawGivesNoPicture) { EXPECT_EQ(chart_svg(model_of(four_places(true))), ""); }

}  // namespace
