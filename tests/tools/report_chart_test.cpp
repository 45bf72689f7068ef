// The chart: two panels drawn by gnuplot as PNG and SVG, with outside text kept inert in
// its script; beside it the transfer matrix's heat map, only where a matrix was measured.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ceiling_fixture.h"
#include "chart_script.h"
#include "gnuplot_run.h"
#include "model_fixture.h"
#include "report_folder.h"
#include "series_fixture.h"
#include "text_file.h"
#include "trace_fixture.h"
#include "transfers_chart.h"
#include "transfers_fixture.h"

namespace {

// tm1 alone, threads 2 and 4, one pass of 1000 iterations over three runs.
Series three_runs() {
  // The expected figures in the chart tests below are worked out from these rates, so changing one
  // here moves the medians, ranges and speedups of several tests at once.
  Series series;
  series.runs = 3;
  // Listed with 4 before 2 on purpose: the rates of a results line follow this order, while the
  // chart's rows and ticks have to come out by ascending thread count.
  series.threads = {4, 2};
  SeriesVariant tm1;
  tm1.name = "tm1";
  // One row per run: the sequential rate, then the rate at 4 threads, then at 2. A rate of 0
  // stands for a failed run, so 2 threads has only 1600 and 2000 to take a median of, while 4
  // threads has three values.
  const int64_t rates[3][3] = {{800, 1200, 1600}, {1000, 1000, 2000}, {900, 1100, 0}};
  for (const auto& run : rates) {
    ResultsLine line;
    line.n = 1000;
    line.seq_rate = run[0];
    line.rates = {run[1], run[2]};
    tm1.runs.push_back({"rv2tm1.x.txt", {line}, {}});
  }
  // tm2 has a name but no runs, so it adds no block to the data: the expected text of the first
  // test holds tm1 alone.
  series.variants = {tm1, SeriesVariant{"tm2", {}}};
  return series;
}

TEST(ChartScript, DataHoldsMedianRangeAndSpeedupByThreads) {
  // Sequential runs of 800, 1000 and 900 have the median 900, so 2 threads gives 1800 / 900 = 2
  // and 4 threads 1100 / 900 = 1.22. The two blank lines that end the block are what gnuplot
  // separates datasets by, and what the script's index counts.
  ReportModel model = model_of(three_runs());
  // Rows by threads; the failed run at 2 threads is left out; speedup over the seq median 900.
  EXPECT_EQ(chart_data(model),
            "# tm1, 1000 iterations: threads median min max speedup\n"
            "2 1800 1600 2000 2\n"
            "4 1100 1000 1200 1.2222222222222223\n"
            "\n\n");
}

TEST(ChartScript, TwoPanelsWithErrorBarsIdealAndSequentialOnce) {
  Series series = three_runs();
  series.variants[1].name = "tm2";
  // With the runs of tm1 copied, tm2 gets a data block too, the second in the file, which the
  // script has to reach as index 1.
  series.variants[1].runs = series.variants[0].runs;
  ChartFiles files = chart_files("dir");
  std::string script = chart_script(files, model_of(series, nullptr, "the machine"));

  EXPECT_EQ(count_of(script, "set multiplot layout 1,2"), 2u) << script;  // once per picture
  EXPECT_EQ(count_of(script, "set title 'Dhrystones per second: median, bars from the slowest run to the fastest'"),
            2u);
  EXPECT_EQ(count_of(script, "set title 'Speedup over the sequential run (medians)'"), 2u);
  // Per picture: both variants with min-max error bars in the rate panel, as lines in the speedup panel.
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 0 using 1:2:3:4 with yerrorlines"), 2u);
  // The columns are those of the data's heading: 1 threads, 2 median, 3 min, 4 max. The speedup
  // plot takes column 5 of the same block.
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 1 using 1:2:3:4 with yerrorlines"), 2u);
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 1 using 1:5 with linespoints"), 2u);
  // Four, not two: the title stands in both panels, and both panels are drawn once for the PNG and
  // once for the SVG.
  EXPECT_EQ(count_of(script, "title 'tm2, 1000 iterations'"), 4u);
  EXPECT_EQ(count_of(script, "x with lines dt 2 lw 1.5 lc rgb '#000000' title 'ideal (threads x sequential)'"), 2u);
  EXPECT_EQ(count_of(script, "1 with lines dt 3 lw 1.5 lc rgb '#606060' title 'sequential'"), 2u);
  EXPECT_EQ(count_of(script, "set key outside"), 2u);
  EXPECT_EQ(count_of(script, "set xtics (2, 4)"), 2u);
  EXPECT_EQ(count_of(script, "set logscale x 2\nset logscale y 10"), 2u);
  EXPECT_LT(script.find("set output 'dir/tv2-scaling.png'"), script.find("set output 'dir/tv2-scaling.svg'"));
}

TEST(ChartScript, PrivateLinesAndTracedPanel) {
  Series series = three_runs(), priv = three_runs();
  // Each rate becomes a multiple of its own run's sequential rate, 3 times at 4 threads and 2
  // times at 2. The failed run goes away with that: 4 threads has 2400, 3000 and 2700, median
  // 2700, and 2700 / 900 is a speedup of exactly 3.
  for (SeriesMember& member : priv.variants[0].runs)
    for (ResultsLine& line : member.lines) line.rates = {line.seq_rate * 3, line.seq_rate * 2};
  // The plain model is kept beside the full one so that the shared blocks can be compared as a
  // whole: adding a private series or traces must not change a byte of them.
  ReportModel plain = model_of(series), model = model_of(series, &priv);
  Explained figures;
  figures.busy_cores = 3.5;
  figures.has_work = true;
  figures.work_per_iteration = 20;
  // The traces go in by hand, 4 threads before 2, and the traced block still has to come out by
  // ascending threads. The work of 20 belongs to this cell alone; the next one gets NaN in that
  // column, which gnuplot leaves undrawn.
  cells_trace(&model, "shared", "tm1", 1000, 4, figures);
  figures.has_work = false;  // no sequential trace: its work is not drawn
  cells_trace(&model, "shared", "tm1", 1000, 2, figures);
  cells_trace(&model, "private", "tm1", 1000, 2, figures);  // the third panel draws the shared state

  // The shared blocks as before, then the private one, then the traced one.
  EXPECT_EQ(chart_data(model), chart_data(plain) +
                                   "# tm1 private, 1000 iterations: threads median min max speedup\n"
                                   "2 1800 1600 2000 2\n"
                                   "4 2700 2400 3000 3\n"
                                   "\n\n"
                                   "# tm1, 1000 iterations, traced: threads busy work\n"
                                   "2 3.5 NaN\n"
                                   "4 3.5 20\n"
                                   "\n\n");
  std::string script = chart_script(chart_files("dir"), model);
  // The traced figures bring a third panel, so the layout grows from 1,2 to 1,3.
  EXPECT_EQ(count_of(script, "set multiplot layout 1,3"), 2u) << script;
  // Indexes follow the order of the blocks: 0 is the shared tm1, 1 the private tm1, 2 the traced
  // figures. A block added or moved in the data shifts the index of those after it.
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 1 using 1:5 with linespoints dt 4"), 2u) << script;
  EXPECT_EQ(count_of(script, "title 'tm1 private, 1000'"), 2u);
  EXPECT_EQ(count_of(script, "dash-dot: the private state, the measured upper bound"), 2u);
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 2 using 1:2 with linespoints lw 2"), 2u) << script;
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 2 using 1:3 with linespoints dt 2"), 2u) << script;
  EXPECT_EQ(count_of(script, "title 'tm1, 1000: busy'"), 2u);
  EXPECT_EQ(count_of(script, "title 'tm1, 1000: work'"), 2u);
  // The third panel does not keep the speedup panel's range.
  size_t third = script.find("set title 'Where the time goes (traced runs)'");
  // The search for the range below starts at this title; from npos it would find nothing and say
  // nothing about the third panel.
  ASSERT_NE(third, std::string::npos);
  // gnuplot keeps a setting until it is changed, so the reset has to come before the plot command,
  // not merely somewhere in the panel.
  EXPECT_LT(script.find("set autoscale y", third), script.find("index 2 using 1:2", third));
}

// The ceiling of a private series on lists of its own: its line is what the private points are
// held against, drawn instead of the ideal diagonal, flat past the cores.
TEST(ChartScript, TheCeilingInsteadOfTheIdealDiagonal) {
  Series series = three_runs(), priv = three_runs();
  // The private series has a thread list of its own, with an 8 that the shared series never ran.
  // That is what makes the ticks and the flat end of the ceiling worth checking.
  priv.threads = {2, 4, 8};
  priv.thread_list = {2, 4, 8};
  for (SeriesMember& member : priv.variants[0].runs)
    for (ResultsLine& line : member.lines) line.rates = {line.seq_rate * 2, line.seq_rate * 3, line.seq_rate * 3};
  CeilingInput ceiling;
  ceiling.present = true;
  // Only 2 and 4 processes are measured below. The 8-thread row of the ceiling repeats the 3.5 of
  // 4 processes, because past 4 cores no more sequential programs can run at once.
  ceiling.cores = 4;
  ceiling.dir = "runs/private";
  // Over the private sequential median of 900: 2 at 2 processes, 3.5 at 4, and so at 8 threads.
  for (int round = 0; round < 3; ++round) ceiling.rounds.push_back({4, {{1000, 2, 500, 1800}, {1000, 4, 250, 3150}}});
  // The second model lacks both the ceiling and the trace added below, so its data ends with the
  // private blocks and can serve as the expected start of the full data.
  ReportModel model = model_of(series, &priv, "m", &ceiling), without = model_of(series, &priv);
  Explained figures;
  figures.busy_cores = 3.5;
  cells_trace(&model, "shared", "tm1", 1000, 4, figures);

  std::string data = chart_data(model);
  const std::string block =
      "# ceiling, 1000 iterations: threads speedup\n"
      "2 2\n"
      "4 3.5\n"
      "8 3.5\n"
      "\n\n";
  ASSERT_NE(data.find(block), std::string::npos) << data;
  // The text before the ceiling's block equals the whole data of the model without one, which
  // shows both where the block goes and that nothing ahead of it changed.
  EXPECT_EQ(data.substr(0, data.find(block)), chart_data(without)) << "the ceiling follows the private blocks";
  std::string script = chart_script(chart_files("dir"), model);
  EXPECT_EQ(count_of(script,
                     "'dir/tv2-scaling.dat' index 2 using 1:2 with linespoints lw 2.5 pt 4 ps 1.2 lc rgb "
                     "'#000000' title 'ceiling, 1000: T sequential processes at once'"),
            2u)
      << script;
  EXPECT_EQ(count_of(script, "ideal (threads x sequential)'"), 0u) << script;
  EXPECT_EQ(count_of(script, "1 with lines dt 3 lw 1.5 lc rgb '#606060' title 'sequential'"), 2u) << script;
  // A single quote is doubled inside gnuplot's single-quoted strings, so the script says
  // machine''s where the picture shows machine's.
  EXPECT_EQ(count_of(script, "black: the machine''s ceiling for it, drawn instead of the ideal diagonal"), 2u)
      << script;
  // The private series' own thread count is a tick; the traced panel's data comes after the ceiling's.
  EXPECT_EQ(count_of(script, "set xtics (2, 4, 8)"), 2u) << script;
  // The traced block was index 2 in the test above; the ceiling's block, placed before it, pushes
  // it to 3.
  EXPECT_EQ(count_of(script, "'dir/tv2-scaling.dat' index 3 using 1:2 with linespoints lw 2 pt 7"), 2u) << script;
  // Without a ceiling, the diagonal as before.
  EXPECT_EQ(count_of(chart_script(chart_files("dir"), without), "title 'ideal (threads x sequential)'"), 2u);
}

// Three CPUs that are not numbered 0 up (an affinity mask leaves gaps): 0-3 fast both ways.
ReportModel model_with_matrix() {
  ReportModel model = model_of(three_runs(), nullptr, "the machine");
  LineTransfers& t = model.transfers;
  // Both flags are needed: a model whose matrix is present but not measured gets no heat map,
  // which the last of these tests checks by clearing one of them.
  t.present = t.measured = true;
  t.matrix.round_trips = 10000;
  t.matrix.cpus = {0, 3, 5};
  // Rows are the CPU a line comes from, columns the CPU it goes to, both by place in the list
  // above: 212 is from CPU 0 to CPU 5. The two directions of a pair differ, so a swap of from and
  // to shows in the tests.
  t.matrix.ns = {{0, 45.5, 212}, {44, 0, 215.25}, {210, 218, 0}};
  // Set by hand to agree with the matrix: 44 and 218 are its smallest and largest times off the
  // diagonal, and 96.5 lies between the fast pair (at most 45.5) and the others (at least 210).
  t.least_ns = 44;
  t.most_ns = 218;
  t.fast_below_ns = 96.5;
  return model;
}

TEST(TransfersChart, DataIsTheMatrixRowByRowWithTheDiagonalLeftOut) {
  ReportModel model = model_with_matrix();
  ASSERT_TRUE(transfers_chart_has(model));
  // The first two columns are places, not CPU numbers, so the gap in 0, 3, 5 leaves no hole in the
  // picture. The diagonal is NaN because a CPU has no transfer to itself, and a 0 could not be
  // placed on a logarithmic scale.
  EXPECT_EQ(transfers_chart_data(model),
            "# one-way line transfer times, ns: from to ns, by place in the CPUs 0 3 5\n"
            "0 0 NaN\n0 1 45.5\n0 2 212\n\n"
            "1 0 44\n1 1 NaN\n1 2 215.25\n\n"
            "2 0 210\n2 1 218\n2 2 NaN\n\n");
}

TEST(TransfersChart, ScriptNamesTheCpusAndColoursFastToSlowOnALogScale) {
  ReportModel model = model_with_matrix();
  std::string script = transfers_chart_script(transfers_chart_files("dir"), model);
  // The ticks turn places back into CPU numbers: place 2 is labelled 5.
  EXPECT_EQ(count_of(script, "set xtics ('0' 0, '3' 1, '5' 2)\nset ytics ('0' 0, '3' 1, '5' 2)\n"), 2u) << script;
  // Cells are centred on whole numbers, so the range runs half a cell beyond the first and last
  // place. The y range is given backwards to put the first CPU at the top, as in a written matrix.
  EXPECT_EQ(count_of(script, "set xrange [-0.5:2.5]\nset yrange [2.5:-0.5]\n"), 2u) << script;
  EXPECT_EQ(count_of(script, "set logscale cb 10\n"), 2u) << script;
  EXPECT_EQ(count_of(script, "set cbrange [44:218]\nset cbtics (44, 96.5, 218)\n"), 2u) << script;
  EXPECT_EQ(count_of(script, "set palette defined (0 '#1a9850', 1 '#fee08b', 2 '#d73027')\n"), 2u) << script;
  // The data has from in column 1 and to in column 2; taking 2:1 puts the receiving CPU on the x
  // axis and the sending one on the y axis.
  EXPECT_EQ(count_of(script, "plot 'dir/tv2-transfers.dat' using 2:1:3 with image notitle\n"), 2u) << script;
  // gnuplot reads \n as a line break only in double quotes, so the break is joined in between two
  // single-quoted pieces. With noenhanced, characters such as _ and ^ in the machine's name are
  // drawn as they are.
  EXPECT_EQ(count_of(script,
                     "set title 'One-way line transfer times between the CPUs, ns: fast under 96.5 ns'.\"\\n\"."
                     "'the machine' noenhanced\n"),
            2u)
      << script;
  EXPECT_LT(script.find("set output 'dir/tv2-transfers.png'"), script.find("set output 'dir/tv2-transfers.svg'"));
  // One group of pairs: no split to name; every pair the same time: still a range to colour.
  model.transfers.fast_below_ns = 0;
  // With least and most both 44 the colour range would be empty, so its upper end is put 1%
  // higher: 44 x 1.01 = 44.44. The middle tick goes away along with the split.
  model.transfers.most_ns = 44;
  script = transfers_chart_script(transfers_chart_files("dir"), model);
  EXPECT_EQ(script.find("fast under"), std::string::npos) << script;
  EXPECT_EQ(count_of(script, "set cbrange [44:44.44]\nset cbtics (44, 44.44)\n"), 2u) << script;
}

TEST(TransfersChart, NoneWithoutAMeasuredMatrix) {
  ReportModel model = model_with_matrix();
  model.transfers.measured = false;
  EXPECT_FALSE(transfers_chart_has(model));
  // The other way to have no matrix: a model that never got one, rather than one whose matrix was
  // not measured.
  EXPECT_FALSE(transfers_chart_has(model_of(three_runs())));
}

class ReportChart : public RunFolderTest {
 protected:
  void SetUp() override {
    // Looked up before the base class sets up: GTEST_SKIP returns from SetUp, so without gnuplot
    // the base's set-up is not reached and the test body does not run.
    gnuplot = program_on_path("gnuplot", search_path());
    if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not on PATH (apt-get install gnuplot-nox)";
    RunFolderTest::SetUp();
  }

  // Checks a chart that has the ideal diagonal and whose message is the last line printed. An
  // ASSERT that fails in here ends only this helper, not the test that called it.
  void expect_chart(const ToolRun& run, const std::vector<std::string>& texts) {
    std::vector<std::string> lines = text_lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Chart: ./tv2-scaling.png and ./tv2-scaling.svg");
    std::string png = file_text(report_folder_path(folder, "tv2-scaling.png"));
    // The eight bytes every PNG file starts with. They tell a picture from an empty file or an
    // error text under the same name.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::string svg = file_text(report_folder_path(folder, "tv2-scaling.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    std::vector<std::string> all = texts;
    // The last entry is the machine's description, taken from the report's own first line, so the
    // title is compared with whatever machine the test runs on.
    all.insert(all.end(), {"Threads", "Dhrystones per second", "Speedup over the sequential run",
                           "ideal (threads x sequential)", lines.front().substr(std::string("Machine: ").size())});
    for (const std::string& text : all) EXPECT_NE(svg.find(text), std::string::npos) << text;
  }

  std::string gnuplot;
};

TEST_F(ReportChart, DrawsTheSingleResultsFiles) {
  // The 2 stands twice in a row, and each results line below has only three rates after its
  // sequential one: the neighbouring repeat has no rate of its own.
  ASSERT_TRUE(report_folder_write(folder, "gencount.txt", "1 2 2 4\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm1.txt", "1000 800 800 1200 0\n\n2000 1000 900 1500 3000\n\n"));
  ASSERT_TRUE(report_folder_write(folder, "rv2tm2.txt", "1000 1000 900 1500 3000\n\n2000 1200 1200 0 2400\n\n"));
  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  expect_chart(run, {"tm1, 1000 iterations", "tm2, 2000 iterations", "one run per point"});
}

TEST_F(ReportChart, DrawsASeries) {
  ASSERT_TRUE(series_fixture_write(folder));
  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  expect_chart(run, {"tm1, 1000 iterations", "tm2, 2000 iterations", "median of 3 runs per point"});
}

TEST_F(ReportChart, DrawsThePrivateLinesAndTheTracedPanel) {
  ASSERT_TRUE(series_fixture_write(folder));
  ASSERT_TRUE(private_fixture_write(folder));
  ASSERT_TRUE(traces_fixture_write(folder, true));
  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  expect_chart(run,
               {"tm1, 1000 iterations", "tm2 private, 1000", "dash-dot: the private state, the measured upper bound",
                "Where the time goes (traced runs)", "tm1, 1000: busy", "tm2, 2000: busy", "tm1, 1000: work"});
}

TEST_F(ReportChart, DrawsTheCeilingOfAPrivateSeriesOnListsOfItsOwn) {
  ASSERT_TRUE(series_fixture_write(folder));
  ASSERT_TRUE(private_own_lists_write(folder));
  ASSERT_TRUE(ceiling_fixture_write(folder));
  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // Checked piece by piece instead of with expect_chart, which demands the ideal diagonal that
  // must be missing here.
  EXPECT_EQ(text_lines(run.out).back(), "Chart: ./tv2-scaling.png and ./tv2-scaling.svg");
  std::string svg = file_text(report_folder_path(folder, "tv2-scaling.svg"));
  for (const char* text : {"tm2 private, 5000", "ceiling, 5000: T sequential processes at once",
                           "black: the machine's ceiling for it, drawn instead of the ideal diagonal"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find("ideal (threads x sequential)"), std::string::npos);
}

TEST_F(ReportChart, DrawsTheHeatMapBesideTheChartOnlyWithAMatrix) {
  ASSERT_TRUE(series_fixture_write(folder));
  ToolRun run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(has(run.out, "Heat map")) << run.out;
  // The message alone would not prove much: no script may be left in the folder either.
  EXPECT_FALSE(std::filesystem::exists(report_folder_path(folder, "tv2-transfers.gp")));

  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.before.txt", transfers_fixture_text(false)));
  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.after.txt", transfers_fixture_text(true)));
  run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // The heat map's line follows the chart's, so the chart's is no longer the last line printed.
  EXPECT_TRUE(has(run.out,
                  "Chart: ./tv2-scaling.png and ./tv2-scaling.svg\n"
                  "Heat map of the line transfers: ./tv2-transfers.png and ./tv2-transfers.svg\n"))
      << run.out;
  EXPECT_EQ(file_text(report_folder_path(folder, "tv2-transfers.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::string svg = file_text(report_folder_path(folder, "tv2-transfers.svg"));
  for (const char* text :
       {"<svg", "One-way line transfer times between the CPUs, ns: fast under", "from CPU", "to CPU"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  // The row from place 0 to place 1. The line breaks around it keep the text from matching inside
  // a longer row or number.
  EXPECT_NE(file_text(report_folder_path(folder, "tv2-transfers.dat")).find("\n0 1 45\n"), std::string::npos);

  // The matrices gone, the heat map of the last report goes with them.
  std::filesystem::remove(report_folder_path(folder, "runs/transfers.before.txt"));
  std::filesystem::remove(report_folder_path(folder, "runs/transfers.after.txt"));
  run = report_tool_run(folder, {});
  ASSERT_EQ(run.status, 0) << run.err;
  // All four files go, data and script included; one left behind would look like part of the new
  // report.
  for (const char* name : {"tv2-transfers.dat", "tv2-transfers.gp", "tv2-transfers.png", "tv2-transfers.svg"})
    EXPECT_FALSE(std::filesystem::exists(report_folder_path(folder, name))) << name;
}

TEST_F(ReportChart, OutsideTextInTheScriptRunsNothing) {
  // A run folder and a processor model full of what gnuplot would otherwise act on.
  std::string dir = folder.root + "/run/it's `here`";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  std::string ran = folder.root + "/ran";
  // Each piece means something to gnuplot: the apostrophe ends a single-quoted string, backquotes
  // run a command, @x expands a macro. After them come a backslash and an n as two characters, and
  // then a real line break.
  std::string machine = "Model's `touch " + ran + "` @x $0 \"q\" \\n\nsecond line";

  ReportModel model = model_of(three_runs(), nullptr, machine);
  // The script is built and run directly, not through the report, so that the test can choose the
  // machine's name.
  ChartFiles files = chart_files(dir);
  std::ofstream(files.data) << chart_data(model);
  std::ofstream(files.script) << chart_script(files, model);
  std::string error;
  ASSERT_TRUE(gnuplot_run(gnuplot, files.script, &error)) << error;

  struct stat info;
  EXPECT_NE(stat(ran.c_str(), &info), 0) << "a command in the title was run";
  // The picture has to exist as well: a script that broke off at the odd text would also have run
  // nothing.
  EXPECT_EQ(stat(files.png.c_str(), &info), 0);
  std::string svg = file_text(files.svg);
  EXPECT_NE(svg.find("`touch " + ran + "` @x $0"), std::string::npos) << "the title is not shown as written";
  EXPECT_NE(svg.find("second line"), std::string::npos);
}

// gnuplot reads a file name that starts with < or | as a command to run; whatever the run
// folder is called, no name in its script may start so.
TEST_F(ReportChart, ARunFolderNamedAsACommandRunsNothing) {
  std::string mark = folder.root + "/ran";
  // A folder's name cannot hold a slash, so the command can only name the mark through the
  // environment, which the report and its gnuplot inherit.
  ASSERT_EQ(setenv("TV2_TEST_MARK", mark.c_str(), 1), 0);
  // The semicolon ends the touch command, so that the rest of the path, such as y/tv2-scaling.dat,
  // does not become part of the mark's name.
  for (const char* name : {"|touch $TV2_TEST_MARK;y", "<touch $TV2_TEST_MARK;y"}) {
    SCOPED_TRACE(name);
    // Written anew for each name, because the round before moved the runs folder away.
    ASSERT_TRUE(series_fixture_write(folder));
    std::filesystem::create_directory(report_folder_path(folder, name));
    std::filesystem::rename(report_folder_path(folder, "runs"),
                            report_folder_path(folder, std::string(name) + "/runs"));
    ToolRun run = report_tool_run(folder, {name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a command in the folder's name was run";
    EXPECT_TRUE(has(run.out, std::string("Chart: ") + name + "/tv2-scaling.png and " + name + "/tv2-scaling.svg\n"))
        << run.out;
    EXPECT_EQ(file_text(report_folder_path(folder, std::string(name) + "/tv2-scaling.png")).substr(0, 4), "\x89PNG");
    // A mark left by the first name must not be counted against the second.
    std::filesystem::remove(mark);
  }
  unsetenv("TV2_TEST_MARK");
}

// The names in the run folder, sorted.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory is read in no particular order; sorting lets the tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ReportChart, NoChartFileIsWrittenThroughALinkOrOverSomethingElse) {
  struct Case {
    const char* what;
    const char* name;  // a link to victim.txt at this name; a folder with a file in it for a name ending in /
  };
  const Case cases[] = {
      {"a link at the picture", "tv2-scaling.png"},
      {"a link at the script", "tv2-scaling.gp"},
      {"a link where the data's temporary was", "tv2-scaling.dat.tmp"},
      {"a link where the script's temporary was", "tv2-scaling.gp.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty run folder, so neither a link nor a chart of the case before
    // is still there.
    std::filesystem::remove_all(folder.root + "/run");
    std::filesystem::create_directory(folder.root + "/run");
    ASSERT_TRUE(series_fixture_write(folder));
    ASSERT_TRUE(report_folder_write(folder, "victim.txt", "victim\n"));
    // The link's target is relative and so resolves inside the run folder. Anything written
    // through the link would land in victim.txt.
    ASSERT_EQ(symlink("victim.txt", report_folder_path(folder, c.name).c_str()), 0);
    ToolRun run = report_tool_run(folder, {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file_text(report_folder_path(folder, "victim.txt")), "victim\n");
    // The report must not simply give up at the link. For the case of the picture itself, a PNG
    // here and an unchanged victim together mean that the link was replaced by a file.
    EXPECT_EQ(file_text(report_folder_path(folder, "tv2-scaling.png")).substr(0, 4), "\x89PNG");
  }
}

TEST_F(ReportChart, AChartFileThatIsAFolderIsNotReplacedAndNoChartIsLeft) {
  ASSERT_TRUE(series_fixture_write(folder));
  ASSERT_EQ(mkdir(report_folder_path(folder, "tv2-scaling.svg").c_str(), 0755), 0);
  // A file inside shows afterwards that the folder was neither replaced nor emptied.
  ASSERT_TRUE(report_folder_write(folder, "tv2-scaling.svg/inside", "x"));
  ToolRun run = report_tool_run(folder, {"--json", "series.json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tv2report: no chart: cannot replace ./tv2-scaling.svg: it is a folder, not a regular file\n");
  EXPECT_TRUE(has(run.out, "Series written to series.json\n")) << run.out;
  EXPECT_FALSE(has(run.out, "Chart:")) << run.out;
  // The full listing matters: no PNG, data, script or temporary file stays behind when one of the
  // two pictures cannot be put in place.
  EXPECT_EQ(names_in(folder.root + "/run"), (std::vector<std::string>{"runs", "series.json", "tv2-scaling.svg"}));
  EXPECT_EQ(file_text(report_folder_path(folder, "tv2-scaling.svg/inside")), "x");
}

TEST(GnuplotRun, AHungGnuplotIsStoppedAtItsLimit) {
  ReportFolder folder = report_folder_make();
  ASSERT_FALSE(folder.root.empty());
  std::string fake = folder.root + "/gnuplot";
  // exec makes sleep take over the shell's process, so the number written to the pid file is that
  // of the process the limit has to stop.
  ASSERT_TRUE(script_write(fake, "echo $$ > " + folder.root + "/pid\nexec sleep 20\n"));
  std::string error;
  EXPECT_FALSE(gnuplot_run(fake, "tv2-scaling.gp", &error, folder.root, 0.3));
  EXPECT_EQ(error, fake + " took longer than the limit of 0.3 s and was stopped");
  pid_t pid = file_pid(folder.root + "/pid");
  ASSERT_GT(pid, 0);
  // Signal 0 sends nothing and only asks whether the process exists. A killed child that nobody
  // waited for would still answer, so this also shows that it was collected.
  EXPECT_NE(kill(pid, 0), 0);
  // No fixture cleans up here, as this test needs no real gnuplot and makes its folder itself.
  report_folder_remove(folder);
}

TEST(GnuplotRun, FailureIsReported) {
  std::string gnuplot = program_on_path("gnuplot", search_path());
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not on PATH";
  std::string error;
  // gnuplot starts and then fails on the missing script, so the error has to come from its exit
  // status and not from failing to launch it.
  EXPECT_FALSE(gnuplot_run(gnuplot, "/nonexistent/tv2-no-such-script.gp", &error));
  EXPECT_NE(error.find("exited with status"), std::string::npos) << error;
}

}  // namespace
