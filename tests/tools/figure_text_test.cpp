// Figures as the report prints them: three significant digits without an exponent.
#include "figure_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FigureText, SignificantDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // The number of decimals must fit the rounded value: 9.996 rounds up to 10.0, not 10.00, and
  // 0.9996 to 1.00. Digits before the point are all kept, so 123456 is not cut to 123000.
  const Case cases[] = {
      {14.62, "14.6"},  {256.3, "256"}, {0.05704, "0.0570"}, {1, "1.00"}, {0.6, "0.600"},    {9.996, "10.0"},
      {0.9996, "1.00"}, {99.96, "100"}, {123456, "123456"},  {0, "0"},    {-2.345, "-2.35"}, {0.000123456, "0.000123"},
  };
  for (const Case& c : cases) EXPECT_EQ(significant_text(c.value), c.text) << c.value;
}

TEST(FigureText, SharesAndDurations) {
  EXPECT_EQ(percent_text(0.634), "63.4%");
  EXPECT_EQ(percent_text(0), "0.0%");
  EXPECT_EQ(percent_text(-0.0042), "-0.4%");
  struct Case {
    double ns;
    const char* text;
  };
  const Case cases[] = {{250, "250 ns"}, {2500, "2.50 us"}, {1250000, "1.25 ms"}, {3.1e9, "3.10 s"}, {999.4, "999 ns"}};
  for (const Case& c : cases) EXPECT_EQ(duration_text(c.ns), c.text) << c.ns;
  EXPECT_EQ(exact_text(0.1), "0.1");
  EXPECT_EQ(exact_text(3e6), "3000000");
  // Reading the text back must give the very same double, hence the exact comparison even for a
  // value with no finite decimal form.
  EXPECT_EQ(std::stod(exact_text(2.0 / 3)), 2.0 / 3);
  EXPECT_EQ(std::stod(exact_text(1e300)), 1e300);
}

TEST(FigureText, RatiosCountsAndPlotFigures) {
  EXPECT_EQ(ratio_text(3, 2), "1.500");
  // A zero or negative operand gives a dash instead of a number.
  EXPECT_EQ(ratio_text(0, 2), "-");
  EXPECT_EQ(ratio_text(2, -1), "-");
  // Three significant digits here, where ratio_text above printed three decimals for 1.5.
  EXPECT_EQ(rounded_ratio_text(19.368), "19.4");
  EXPECT_EQ(rounded_ratio_text(0.0061234), "0.00612");
  EXPECT_EQ(rounded_ratio_text(1), "1.00");
  EXPECT_EQ(rounded_ratio_text(0), "-");
  EXPECT_EQ(rounded_ratio_text(-1), "-");
  EXPECT_EQ(ms_text(1.356), "1.36 ms");
  EXPECT_EQ(half_step_text(4), "4");
  EXPECT_EQ(half_step_text(4.5), "4.5");
  EXPECT_EQ(count_text(1, "run", "runs"), "1 run");
  EXPECT_EQ(count_text(0, "run", "runs"), "0 runs");
  EXPECT_EQ(count_text(20000, "thread", "threads"), "20000 threads");
  // gnuplot leaves NaN undrawn: nothing measured is never drawn as 0.
  EXPECT_EQ(plot_number_text(0), "NaN");
  EXPECT_EQ(plot_number_text(-1), "NaN");
  EXPECT_EQ(std::stod(plot_number_text(0.1)), 0.1);
  // Six digits are enough for a setting; plot_number_text above has to read back exactly.
  EXPECT_EQ(plot_setting_text(1.0 / 3), "0.333333");
  // However far out a figure is, every digit is printed: none is cut off at a buffer's end.
  EXPECT_EQ(significant_text(1e-300).size(), 304u);
  // The 304 characters are "0.", then 299 zeros and the three digits 100, so the last four are
  // 0100.
  EXPECT_EQ(significant_text(1e-300).substr(300), "0100");
  EXPECT_DOUBLE_EQ(std::stod(significant_text(1.5e70)), 1.5e70);
  // The share is multiplied by 100, so 1e60 prints as 1e62 written out in full; the percent sign
  // is stripped before parsing.
  std::string percent = percent_text(1e60);
  EXPECT_EQ(percent.back(), '%');
  EXPECT_DOUBLE_EQ(std::stod(percent.substr(0, percent.size() - 1)), 1e62);
}

}  // namespace
