/*
 * Turns benchmark passes into gnuplot data and the script that plots it, both returned as strings;
 * no file is written here. The two texts are tied by position: data block p is pass p, column 1
 * holds the threads, column 2 + v variant v, then come the sequential level and the ideal. So
 * chart_data and chart_script need the same passes and variants in the same order.
 */
#include "chart_script.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The sequential level of a pass: the mean of its variants' sequential rates, as both
// variants time the same sequential program; 0 when none of them has one.
double seq_level(const Pass& pass) {
  // Rates 100 and 300 give 200; 100 beside a null line or a rate of 0 gives 100, as count grows
  // only with what is summed.
  double sum = 0;
  int count = 0;
  for (const ResultsLine* line : pass.line)
    if (line && line->seq_rate > 0) {
      sum += static_cast<double>(line->seq_rate);
      ++count;
    }
  return count ? sum / count : 0;
}

std::string number_or_nan(double value) {
  // The y axis is logarithmic and has no place for 0; NaN keeps the column filled while gnuplot
  // skips the point.
  if (value <= 0) return "NaN";
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Run indices with threads > 0, in order of threads (list order among equals).
std::vector<size_t> drawn_runs(const std::vector<int32_t>& threads) {
  std::vector<size_t> runs;
  for (size_t i = 0; i < threads.size(); ++i)
    if (threads[i] > 0) runs.push_back(i);
  // Threads {4, 0, 1, 4} give {2, 0, 3}: indices, because callers look up both threads and a
  // line's rates with them.
  std::stable_sort(runs.begin(), runs.end(),
                   [&](size_t a, size_t b) { return threads[a] < threads[b]; });
  return runs;
}

}  // namespace

ChartFiles chart_files(const std::string& run_dir) {
  std::string base = run_dir + "/tv2-scaling";
  return {base + ".dat", base + ".gp", base + ".png", base + ".svg"};
}

std::string gnuplot_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // The cast below matters where char is signed: UTF-8 bytes would be negative there and turn
    // into spaces.
    if (c == '\'')
      out += "''";
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      out += ' ';
    else
      out += c;
  }
  return out + "'";
}

bool chart_has_points(const std::vector<Pass>& passes, const std::vector<VariantResults>& variants,
                      const std::vector<int32_t>& threads) {
  // Only variants' rates count: a pass with nothing but a sequential rate leaves this false.
  for (const Pass& pass : passes)
    for (size_t v = 0; v < variants.size(); ++v)
      for (size_t run : drawn_runs(threads))
        if (pass.line[v] && pass.line[v]->rates[run] > 0) return true;
  return false;
}

std::string chart_data(const std::vector<Pass>& passes, const std::vector<VariantResults>& variants,
                       const std::vector<int32_t>& threads) {
  std::string out;
  std::vector<size_t> runs = drawn_runs(threads);
  for (const Pass& pass : passes) {
    out += "# " + std::to_string(pass.n) + " iterations: threads";
    for (const VariantResults& v : variants) out += " " + v.name;
    out += " sequential ideal\n";
    double seq = seq_level(pass);
    for (size_t run : runs) {
      out += std::to_string(threads[run]);
      for (size_t v = 0; v < variants.size(); ++v) {
        const ResultsLine* line = pass.line[v];
        out += ' ';
        out += number_or_nan(line ? static_cast<double>(line->rates[run]) : 0);
      }
      out += ' ';
      out += number_or_nan(seq);
      out += ' ';
      // A level of 0 makes this product 0 too, so both reference columns become NaN.
      out += number_or_nan(seq * threads[run]);
      out += '\n';
    }
    out += "\n\n";  // ends the gnuplot data block
  }
  return out;
}

std::string chart_script(const ChartFiles& files, const std::vector<Pass>& passes,
                         const std::vector<VariantResults>& variants,
                         const std::vector<int32_t>& threads, const std::string& machine) {
  // The set sorts the ticks and drops repeats: threads {4, 1, 4} give "1, 4".
  std::set<int32_t> ticks;
  for (int32_t t : threads)
    if (t > 0) ticks.insert(t);
  std::string xtics;
  for (int32_t t : ticks) xtics += (xtics.empty() ? "" : ", ") + std::to_string(t);

  std::string s;
  // Single-quoted gnuplot strings keep \n literally, so the line break is a double-quoted piece
  // joined with the dot operator.
  s += "set title 'Dhrystone 1: Dhrystones per second against threads'.\"\\n\"." +
       gnuplot_quote(machine) + " noenhanced\n";
  s += "set xlabel 'Threads' noenhanced\n";
  s += "set ylabel 'Dhrystones per second (log scale)' noenhanced\n";
  s += "set logscale x 2\nset logscale y 10\n";
  s += "set xtics (" + xtics + ")\n";
  s += "set format y '%.0s%c'\n";
  s += "set grid xtics ytics mytics\n";
  s += "set key top left inside opaque box noenhanced\n";
  // Leaves room beside the outermost points.
  s += "set offsets graph 0.03, graph 0.03, 0, 0\n";

  const char* greys[] = {"#303030", "#707070", "#a0a0a0"};
  std::string plot;
  auto add = [&](const std::string& element) { plot += (plot.empty() ? "plot " : ", \\\n     ") + element; };
  std::string data = gnuplot_quote(files.data);
  size_t columns = variants.size();
  for (size_t p = 0; p < passes.size(); ++p) {
    std::string index = " index " + std::to_string(p);
    std::string n = std::to_string(passes[p].n) + " iterations";
    for (size_t v = 0; v < columns; ++v) {
      // An absent variant still has its column of NaN in the data, so skipping it here must not
      // shift 2 + v.
      if (!variants[v].present) continue;
      // Point type tells passes apart and colour each pass and variant: with two variants, the
      // second pass gets colours 3 and 4.
      add(data + index + " using 1:" + std::to_string(2 + v) +
          " with linespoints lw 2 pt " + std::to_string(5 + 2 * p) + " ps 1.2 lc " +
          std::to_string(1 + p * columns + v) + " title " + gnuplot_quote(variants[v].name + ", " + n));
    }
    std::string grey = std::string("'") + greys[p % std::size(greys)] + "'";
    add(data + index + " using 1:" + std::to_string(2 + columns) + " with lines lw 2 dt 2 lc rgb " +
        grey + " title " + gnuplot_quote("sequential, " + n));
    add(data + index + " using 1:" + std::to_string(3 + columns) + " with lines lw 2 dt 3 lc rgb " +
        grey + " title " + gnuplot_quote("ideal (threads x sequential), " + n));
  }

  s += "set terminal pngcairo size 1000,700 font 'sans,11'\n";
  s += "set output " + gnuplot_quote(files.png) + "\n";
  s += plot + "\n";
  s += "set terminal svg size 1000,700 font 'sans,11' background '#ffffff'\n";
  s += "set output " + gnuplot_quote(files.svg) + "\n";
  // Draws the same plot again, now into the SVG; unsetting the output then closes that file.
  s += "replot\n";
  s += "unset output\n";
  return s;
}
