/*
 * Places values by their logarithms, so that equal ratios take equal lengths. Two functions choose
 * an axis's ends and two read them; the ends must be above 0 and must differ.
 */
#include "log_axis.h"

#include <cmath>

LogAxis log_axis_around(double low, double high, double share, double pixel_low, double pixel_high) {
  double from = std::log(low), to = std::log(high);
  // A single value of 1000 becomes 909 to 1100 before the padding.
  if (to - from < 1e-9) {
    from -= std::log(1.1);
    to += std::log(1.1);
  }
  const double pad = (to - from) * share;
  return {std::exp(from - pad), std::exp(to + pad), pixel_low, pixel_high};
}

LogAxis log_axis_decades(double low, double high, double pixel_low, double pixel_high) {
  // 200 and 5000 give 100 to 10000. 100 alone gives 100 to 1000, as a span of 0 would make
  // log_axis_at divide by 0.
  double from = std::floor(std::log10(low)), to = std::ceil(std::log10(high));
  if (to <= from) to = from + 1;
  return {std::pow(10.0, from), std::pow(10.0, to), pixel_low, pixel_high};
}

double log_axis_at(const LogAxis& axis, double value) {
  const double from = std::log(axis.low), to = std::log(axis.high);
  // Nothing is clamped: a value outside the ends lands outside the pixels.
  return axis.pixel_low + (std::log(value) - from) / (to - from) * (axis.pixel_high - axis.pixel_low);
}

std::vector<double> log_axis_powers(const LogAxis& axis, std::vector<double>* minor) {
  std::vector<double> powers;
  // A little slack, so that an end that is a power of ten counts despite rounding.
  const double slack = 1e-9;
  // The loop reaches past the axis; the comparisons with its ends drop what lies outside.
  const int from = static_cast<int>(std::floor(std::log10(axis.low))) - 1;
  const int to = static_cast<int>(std::ceil(std::log10(axis.high)));
  for (int e = from; e <= to; ++e) {
    const double power = std::pow(10.0, e);
    if (power >= axis.low * (1 - slack) && power <= axis.high * (1 + slack)) powers.push_back(power);
    for (int step = 2; step <= 9 && minor; ++step) {
      const double value = power * step;
      if (value > axis.low && value < axis.high) minor->push_back(value);
    }
  }
  return powers;
}
