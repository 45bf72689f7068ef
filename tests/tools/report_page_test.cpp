// The page of a real main job's series (tv2report --html) as headless Chromium shows it: every
// cell's median and verdict in the rendered tables, the findings as the Markdown report words
// them, the chart's panels drawing every cell where its figures put it, no request leaving the
// page, nothing cut off at 1280 px, and names from the run folder or a file that hold HTML shown
// as the text they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "browser_session.h"
#include "process_run.h"
#include "report_folder.h"
#include "transfers_fixture.h"

#if !defined(REPORT_FIXTURE_DIR) || !defined(REPORT_CEILING_FIXTURE_DIR)
#error "REPORT_FIXTURE_DIR and REPORT_CEILING_FIXTURE_DIR must name the folders of the kept main jobs"
#endif
#ifndef PAGE_SCREENSHOT
#error "PAGE_SCREENSHOT must name where the page's screenshot is kept"
#endif

namespace {

using Json = nlohmann::json;

const std::string fixture = REPORT_FIXTURE_DIR;
// The job with the private state on lists of its own and the machine's ceiling.
const std::string ceiling_fixture = REPORT_CEILING_FIXTURE_DIR;
constexpr int page_width = 1280, page_height = 1700;

// Each table of the page as shown: the headings above it, its heading row and its rows.
constexpr const char* tables_script = R"(
  const out = [];
  for (const table of document.querySelectorAll('table')) {
    let h2 = '', h3 = '';
    for (const h of document.querySelectorAll('h2, h3'))
      if (h.compareDocumentPosition(table) & Node.DOCUMENT_POSITION_FOLLOWING) {
        if (h.tagName === 'H2') { h2 = h.innerText; h3 = ''; } else { h3 = h.innerText; }
      }
    out.push({h2, h3, head: [...table.tHead.rows[0].cells].map(c => c.innerText),
              rows: [...table.tBodies[0].rows].map(r => [...r.cells].map(c => c.innerText))});
  }
  return out;)";

// What sticks out of the window or is clipped by its box, at the window's width.
constexpr const char* cut_off_script = R"(
  const width = document.documentElement.clientWidth, out = [];
  if (document.documentElement.scrollWidth > width) out.push('the page is ' + document.documentElement.scrollWidth + ' px wide');
  for (const e of document.body.querySelectorAll('*')) {
    const box = e.getBoundingClientRect();
    const name = e.tagName + ' "' + (e.textContent || '').slice(0, 40) + '"';
    if (box.right > width + 0.5 || box.left < -0.5) out.push(name + ' spans ' + Math.round(box.left) + ' to ' + Math.round(box.right));
    else if (e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible') out.push(name + ' is clipped');
  }
  return {inner: window.innerWidth, out};)";

// Each chart panel as drawn, in pixels from its picture's corner: its texts with their boxes, the
// places of its grid lines, and each line's points and bars.
constexpr const char* charts_script = R"(
  const out = [];
  for (const svg of document.querySelectorAll('div.charts svg.chart')) {
    const box = svg.getBoundingClientRect();
    const place = e => {
      const r = e.getBoundingClientRect();
      return {x: (r.left + r.right) / 2 - box.left, y: (r.top + r.bottom) / 2 - box.top,
              left: r.left - box.left, right: r.right - box.left, top: r.top - box.top, bottom: r.bottom - box.top};
    };
    out.push({
      panel: svg.dataset.panel || '', width: box.width, height: box.height,
      texts: [...svg.querySelectorAll('text')].map(t => ({text: t.textContent, kind: t.getAttribute('class') || '', ...place(t)})),
      grid_x: [...svg.querySelectorAll('line.grid.x')].map(l => place(l).x),
      grid_y: [...svg.querySelectorAll('line.grid.y')].map(l => place(l).y),
      lines: [...svg.querySelectorAll('g.line')].map(g => ({
        kind: g.dataset.kind, variant: g.dataset.variant, state: g.dataset.state,
        iterations: Number(g.dataset.iterations), strokes: g.querySelectorAll('polyline').length,
        marks: [...g.querySelectorAll('.mark')].map(m => ({threads: Number(m.dataset.threads), ...place(m)})),
        bars: [...g.querySelectorAll('g.bar')].map(b => ({threads: Number(b.dataset.threads), ...place(b)}))}))
    });
  }
  return out;)";

std::string file_url(const std::string& path) {
  std::string url = "file://";
  for (char c : std::filesystem::absolute(path).string()) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || std::string("/-._~").find(c) != std::string::npos;
    char code[4];
    std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
    url += plain ? std::string(1, c) : std::string(code);
  }
  return url;
}

class ReportPage : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    if (!browser_start(&browser, page_width, page_height, &error)) {
#if TV2_BROWSER_REQUIRED
      FAIL() << error;
#else
      GTEST_SKIP() << error;
#endif
    }
  }
  void TearDown() override {
    browser_stop(&browser);
    RunFolderTest::TearDown();
  }

  // A kept main job's series in dir, inside the folder.
  void series_place(const std::string& dir, const std::string& kept = fixture) {
    std::filesystem::create_directories(report_folder_path(folder, dir));
    ProcessRun untar =
        process_run("/bin/tar", {"-xzf", kept + "/series.tar.gz", "-C", report_folder_path(folder, dir)});
    ASSERT_TRUE(untar.exited && untar.status == 0) << untar.err;
  }

  // tv2report with args in the folder, the series there.
  void page_make(const std::vector<std::string>& args, const std::string& kept = fixture) {
    ASSERT_NO_FATAL_FAILURE(series_place(".", kept));
    report_run(args);
  }

  void report_run(const std::vector<std::string>& args) {
    report = report_tool_run(folder, args, empty_path(folder));
    ASSERT_EQ(report.status, 0) << report.err;
  }

  // Opens the page, the logs emptied first so that they hold what it did.
  void page_open(const std::string& name) {
    Json ignored;
    std::string error;
    ASSERT_TRUE(browser_log(browser, "performance", &ignored, &error)) << error;
    ASSERT_TRUE(browser_log(browser, "browser", &ignored, &error)) << error;
    page = file_url(report_folder_path(folder, name));
    ASSERT_TRUE(browser_command(browser, "POST", "url", {{"url", page}}, &ignored, &error)) << error;
  }

  Json script(const std::string& text) {
    Json value;
    std::string error;
    EXPECT_TRUE(browser_script(browser, text, &value, &error)) << error;
    return value;
  }

  // Every address asked for by the page or for it since it was opened, the page itself first.
  // (The browser's own start page may still be loading beside it; its requests are not the
  // page's.)
  std::vector<std::string> requests() {
    Json entries;
    std::string error;
    EXPECT_TRUE(browser_log(browser, "performance", &entries, &error)) << error;
    std::vector<std::string> urls;
    for (const Json& entry : entries) {
      Json message = Json::parse(entry.value("message", ""), nullptr, false);
      if (message.is_discarded()) continue;
      const Json& inner = message["message"];
      if (inner.value("method", "") != "Network.requestWillBeSent") continue;
      const std::string url = inner["params"]["request"].value("url", "");
      if (url == page || inner["params"].value("documentURL", "") == page) urls.push_back(url);
    }
    return urls;
  }

  // The console's errors since the page was opened (a fetch the page's policy refused among them).
  std::vector<std::string> console_errors() {
    Json entries;
    std::string error;
    EXPECT_TRUE(browser_log(browser, "browser", &entries, &error)) << error;
    std::vector<std::string> out;
    for (const Json& entry : entries)
      if (entry.value("level", "") == "SEVERE") out.push_back(entry.value("message", ""));
    return out;
  }

  // The open page fetched nothing but itself, logged no error and shows everything at its width.
  void expect_local_and_whole() {
    EXPECT_EQ(requests(), std::vector<std::string>{page});
    EXPECT_EQ(console_errors(), std::vector<std::string>{});
    const Json layout = script(cut_off_script);
    EXPECT_EQ(layout["out"], Json::array()) << layout.dump(1);
  }

  // Every row of a table the page shows, its heading row first, is a row of the Markdown report.
  static void expect_rows_in(const Json& table, const std::string& markdown) {
    EXPECT_TRUE(has(markdown, markdown_line_of(table["head"]))) << markdown_line_of(table["head"]);
    for (const Json& shown : table["rows"]) {
      EXPECT_TRUE(has(markdown, markdown_line_of(shown))) << markdown_line_of(shown);
    }
  }

  // The row as a whole line, appended piece by piece: GCC 12 takes "\n" + text + "\n" for an
  // overlapping copy (-Wrestrict).
  static std::string markdown_line_of(const Json& cells) {
    std::string line = "\n|";
    for (const Json& cell : cells) {
      line += ' ';
      line += cell.get<std::string>();
      line += " |";
    }
    line += '\n';
    return line;
  }

  const Json* table_under(const Json& tables, const std::string& h2, const std::string& h3) {
    for (const Json& table : tables)
      if (table["h2"] == h2 && table["h3"] == h3) return &table;
    return nullptr;
  }

  BrowserSession browser;
  ToolRun report;
  std::string page;
};

// The row of a table whose first cells are these.
const Json* row_of(const Json& table, const std::string& threads, const std::string& state) {
  for (const Json& row : table["rows"])
    if (row.size() >= 2 && row[0] == threads && row[1] == state) return &row;
  return nullptr;
}

size_t column_of(const Json& table, const std::string& heading) {
  const Json& head = table["head"];
  for (size_t c = 0; c < head.size(); ++c)
    if (head[c] == heading) return c;
  return head.size();
}

TEST_F(ReportPage, EveryCellsMedianAndVerdictIsShown) {
  ASSERT_NO_FATAL_FAILURE(
      page_make({"--json", "report.json", "--html", "page.html", "--baseline", "tv2-report.prev.json", "."}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  const Json tables = script(tables_script);

  const Json* rates = table_under(tables, "200000 iterations", "");
  ASSERT_NE(rates, nullptr) << tables.dump(1);
  Json exported = Json::parse(file_text(report_folder_path(folder, "report.json")), nullptr, false);
  ASSERT_TRUE(exported.is_object());
  int cells = 0;
  for (const Json& cell : exported["cells"]) {
    const std::string threads = cell["threads"].is_string() ? "seq" : std::to_string(cell["threads"].get<int>());
    const Json* row = row_of(*rates, threads, cell["state"]);
    ASSERT_NE(row, nullptr) << cell.dump();
    const size_t column = column_of(*rates, cell["variant"].get<std::string>() + " Dhrystones/s");
    ASSERT_LT(column, row->size()) << rates->dump(1);
    const std::string median = std::to_string(std::llround(cell["median"].get<double>()));
    EXPECT_EQ((*row)[column].get<std::string>().rfind(median + " [", 0), 0u)
        << (*row)[column] << " for " << cell.dump();
    ++cells;
  }
  EXPECT_EQ(cells, 24);

  // Each verdict line of the Markdown report, in the runs table of the page.
  const Json* runs = table_under(tables, "200000 iterations", "Every run, and tm2 against tm1");
  ASSERT_NE(runs, nullptr) << tables.dump(1);
  const size_t ratio = column_of(*runs, "tm2/tm1"), verdict = column_of(*runs, "Verdict"),
               why = column_of(*runs, "Why, from the traced runs");
  // "- 4 threads, shared: 1.667, tm2 faster (1.520 to 2.000): <reason>", "..., the same within 5% (...)",
  // "..., not decided: 0.785 to 1.271; about 110 runs of each driver would decide it": the answer
  // with its interval (and, open, what would decide it), then the reason of a call.
  const std::regex line(
      "\n- ([0-9]+) threads?, (shared|private): ([0-9.]+), (tm2 (?:faster|slower) \\([^)]*\\)|the same within "
      "[0-9]+% \\([^)]*\\)|not decided: [^:\n]+)(: ([^\n]+))?");
  int verdicts = 0;
  for (auto it = std::sregex_iterator(report.out.begin(), report.out.end(), line); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const Json* row = row_of(*runs, m[1].str(), m[2].str());
    ASSERT_NE(row, nullptr) << m.str();
    ASSERT_LT(why, row->size());
    EXPECT_EQ((*row)[ratio], m[3].str()) << m.str();
    EXPECT_EQ((*row)[verdict], m[4].str()) << m.str();
    EXPECT_EQ((*row)[why], m[6].str()) << m.str();
    ++verdicts;
  }
  EXPECT_EQ(verdicts, 10) << report.out;

  // The findings read as the Markdown report words them.
  const Json shown = script("return [...document.querySelectorAll('ul.findings li')].map(li => li.innerText);");
  std::vector<std::string> items;
  std::smatch found;
  std::string rest = report.out;
  while (std::regex_search(rest, found, std::regex("\n- ((tm2 is|No |[0-9]+ cells? open|On |Against )[^\n]*)"))) {
    items.push_back(found[1].str());
    rest = found.suffix();
  }
  ASSERT_EQ(items.size(), 6u) << report.out;
  EXPECT_EQ(shown, Json(items));
}

TEST_F(ReportPage, NothingLeavesThePageAndNothingIsCutOffAt1280Pixels) {
  ASSERT_NO_FATAL_FAILURE(page_make({"--html", "page.html", "--baseline", "tv2-report.prev.json", "."}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  EXPECT_EQ(requests(), std::vector<std::string>{page});
  EXPECT_EQ(console_errors(), std::vector<std::string>{});
  EXPECT_EQ(script("return location.href;"), page);  // it did not go elsewhere either

  const Json layout = script(cut_off_script);
  EXPECT_EQ(layout["inner"], page_width);
  EXPECT_EQ(layout["out"], Json::array()) << layout.dump(1);
  // Every cell's runs drawn: 12 places, each with tm1's and tm2's six runs.
  EXPECT_EQ(script("return document.querySelectorAll('svg.strip').length;"), 12);
  EXPECT_EQ(script("return document.querySelectorAll('svg.strip circle').length;"), 12 * 2 * 6);
}

// The job whose private state ran lists of its own: its pass under its own heading, every row of
// its rates table (the ceiling's columns with it) as the Markdown report prints it, and a page
// that still fits 1280 px.
TEST_F(ReportPage, APrivatePassWithTheCeilingShowsAsInTheReportAndFits) {
  ASSERT_NO_FATAL_FAILURE(
      page_make({"--html", "page.html", "--baseline", "tv2-report.prev.json", "."}, ceiling_fixture));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  expect_local_and_whole();

  const Json tables = script(tables_script);
  const Json* rates = table_under(tables, "30000000 iterations, private state", "");
  ASSERT_NE(rates, nullptr) << tables.dump(1);
  const size_t at = report.out.find("\n## 30000000 iterations, private state\n");
  ASSERT_NE(at, std::string::npos) << report.out;
  std::vector<std::vector<std::string>> markdown;
  std::istringstream lines(report.out.substr(at + 1));
  for (std::string text; std::getline(lines, text) && markdown.size() < 9;) {
    if (text.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    for (size_t from = 2, bar; (bar = text.find(" |", from)) != std::string::npos; from = bar + 3)
      cells.push_back(text.substr(from, bar - from));
    markdown.push_back(cells);
  }
  ASSERT_EQ(markdown.size(), 9u) << report.out;  // heading, rule, seq and six thread counts
  EXPECT_EQ((*rates)["head"], Json(markdown[0]));
  EXPECT_EQ(markdown[0].back(), "tm2 / ceiling");
  ASSERT_EQ((*rates)["rows"].size(), 7u) << rates->dump(1);
  for (size_t r = 0; r < 7; ++r) EXPECT_EQ((*rates)["rows"][r], Json(markdown[r + 2])) << r;

  std::string png, error;
  ASSERT_TRUE(browser_screenshot(browser, &png, &error)) << error;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(file_write(PAGE_SCREENSHOT, png)) << PAGE_SCREENSHOT;
}

// An axis of a panel as its labels read: a label's figure ("20000", "100k", "1M", "0.01") at the
// grid line nearest it, and the log scale through the two labels farthest apart.
struct ReadAxis {
  double at_low = 0, at_high = 0, low = 0, high = 0;
};

double label_figure(const std::string& text) {
  size_t used = 0;
  double figure = std::stod(text, &used);
  const std::string unit = text.substr(used);
  return figure * (unit == "k" ? 1e3 : unit == "M" ? 1e6 : unit == "G" ? 1e9 : 1);
}

// The axis of the panel's tick labels of the kind ("tick x", "tick y") on its grid lines (x or y).
void axis_read(const Json& panel, const std::string& kind, const std::string& grid, bool across, ReadAxis* axis) {
  std::vector<std::pair<double, double>> ticks;  // figure, place
  for (const Json& text : panel["texts"]) {
    if (text["kind"] != kind) continue;
    const double at = text[across ? "x" : "y"].get<double>();
    double nearest = 1e9;
    for (const Json& line : panel[grid])
      if (std::fabs(line.get<double>() - at) < std::fabs(nearest - at)) nearest = line.get<double>();
    // A label sits at its line: across it for x, beside it for y.
    ASSERT_LT(std::fabs(nearest - at), 3) << text.dump() << " in " << panel["panel"];
    ticks.emplace_back(label_figure(text["text"]), nearest);
  }
  ASSERT_GE(ticks.size(), 2u) << kind << " in " << panel["panel"];
  std::sort(ticks.begin(), ticks.end());
  *axis = {ticks.front().second, ticks.back().second, ticks.front().first, ticks.back().first};
  // Every label on the same scale.
  for (const auto& [figure, at] : ticks)
    EXPECT_NEAR(
        at,
        axis->at_low + std::log(figure / axis->low) / std::log(axis->high / axis->low) * (axis->at_high - axis->at_low),
        1)
        << figure << " in " << panel["panel"];
}

double axis_at(const ReadAxis& axis, double value) {
  return axis.at_low + std::log(value / axis.low) / std::log(axis.high / axis.low) * (axis.at_high - axis.at_low);
}

// A point the model puts on a panel: its line, its thread count, its figure, and for a bar, the
// slowest and fastest runs.
struct Expected {
  std::string kind, variant, state;
  int iterations = 0, threads = 0;
  double value = 0, low = 0, high = 0;
};

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What the exported cells put on each panel: their medians with their ranges; their speedups over
// their sequential runs, and the ceiling's over both drivers' private sequential runs together;
// cores busy and work per iteration of the traced shared cells.
std::map<std::string, std::vector<Expected>> expected_points(const Json& exported) {
  std::map<std::string, std::vector<Expected>> out;
  std::map<std::string, double> seq;
  std::map<int, std::vector<double>> private_seq;
  for (const Json& cell : exported["cells"]) {
    if (!cell["threads"].is_string()) continue;
    seq[cell["variant"].get<std::string>() + cell["state"].get<std::string>() +
        std::to_string(cell["iterations"].get<int>())] = cell["median"];
    if (cell["state"] == "private")
      for (const Json& rate : cell["rates"])
        if (rate.get<double>() > 0) private_seq[cell["iterations"]].push_back(rate);
  }
  for (const Json& cell : exported["cells"]) {
    if (cell["threads"].is_string() || cell["median"].get<double>() <= 0) continue;
    Expected point{"", cell["variant"], cell["state"], cell["iterations"], cell["threads"]};
    const bool shared = cell["state"] == "shared";
    if (shared) {
      Expected rate = point;
      rate.kind = "rate";
      rate.value = cell["median"];
      rate.low = cell["min"];
      rate.high = cell["max"];
      out["rates"].push_back(rate);
    }
    Expected speedup = point;
    speedup.kind = "speedup";
    speedup.value =
        cell["median"].get<double>() / seq.at(point.variant + point.state + std::to_string(point.iterations));
    out["speedup"].push_back(speedup);
    if (cell.contains("ceiling") && point.variant == "tm1") {
      Expected ceiling = point;
      ceiling.kind = "ceiling";
      ceiling.variant = "";
      ceiling.value = cell["ceiling"]["median"].get<double>() / median_of(private_seq[point.iterations]);
      out["speedup"].push_back(ceiling);
    }
    if (shared && cell.contains("explained"))
      for (const char* kind : {"busy", "work"}) {
        Expected traced = point;
        traced.kind = kind;
        traced.value = cell["explained"][kind == std::string("busy") ? "busy_cores" : "work_per_iteration"];
        out["explained"].push_back(traced);
      }
  }
  return out;
}

// Each panel of the page's chart draws every point the exported cells give it, at the place its
// axes' labels say, and nothing else; every text of a panel inside its picture.
void charts_check(const Json& charts, const Json& exported) {
  ASSERT_EQ(charts.size(), 3u) << charts.dump(1);
  const std::map<std::string, std::vector<Expected>> expected = expected_points(exported);
  const std::map<std::string, std::string> y_labels = {{"rates", "Dhrystones per second"},
                                                       {"speedup", "Speedup (medians)"},
                                                       {"explained", "Cores busy; work (sequential = 1)"}};
  for (const Json& panel : charts) {
    const std::string name = panel["panel"];
    ASSERT_TRUE(expected.count(name)) << name;
    SCOPED_TRACE(name);
    std::vector<std::string> labels;
    for (const Json& text : panel["texts"]) {
      EXPECT_GE(text["left"].get<double>(), -0.5) << text.dump();
      EXPECT_LE(text["right"].get<double>(), panel["width"].get<double>() + 0.5) << text.dump();
      EXPECT_GE(text["top"].get<double>(), -0.5) << text.dump();
      EXPECT_LE(text["bottom"].get<double>(), panel["height"].get<double>() + 0.5) << text.dump();
      if (text["kind"].get<std::string>().rfind("label", 0) == 0) labels.push_back(text["text"]);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Threads", y_labels.at(name)}));
    ReadAxis x, y;
    ASSERT_NO_FATAL_FAILURE(axis_read(panel, "tick x", "grid_x", true, &x));
    ASSERT_NO_FATAL_FAILURE(axis_read(panel, "tick y", "grid_y", false, &y));

    size_t marks = 0;
    for (const Json& line : panel["lines"]) {
      EXPECT_GE(line["strokes"].get<int>(), 1) << line.dump();
      marks += line["marks"].size();
    }
    EXPECT_EQ(marks, expected.at(name).size());
    for (const Expected& point : expected.at(name)) {
      const std::string what = point.kind + " " + point.variant + " " + point.state + " " +
                               std::to_string(point.iterations) + " at " + std::to_string(point.threads);
      const Json* found = nullptr;
      const Json* bar = nullptr;
      for (const Json& line : panel["lines"])
        if (line["kind"] == point.kind && line["variant"] == point.variant && line["state"] == point.state &&
            line["iterations"] == point.iterations) {
          for (const Json& mark : line["marks"])
            if (mark["threads"] == point.threads) found = &mark;
          for (const Json& drawn : line["bars"])
            if (drawn["threads"] == point.threads) bar = &drawn;
        }
      ASSERT_NE(found, nullptr) << what << "\n" << panel.dump(1);
      EXPECT_NEAR((*found)["x"].get<double>(), axis_at(x, point.threads), 1) << what;
      EXPECT_NEAR((*found)["y"].get<double>(), axis_at(y, point.value), 1) << what << ": " << point.value;
      if (point.high == 0) continue;
      ASSERT_NE(bar, nullptr) << what;
      // The bar's box includes half its stroke at both ends.
      EXPECT_NEAR((*bar)["top"].get<double>(), axis_at(y, point.high), 1.5) << what << ": " << point.high;
      EXPECT_NEAR((*bar)["bottom"].get<double>(), axis_at(y, point.low), 1.5) << what << ": " << point.low;
    }
  }
}

TEST_F(ReportPage, TheChartsPanelsDrawEveryCellWhereItsFiguresPutIt) {
  for (const auto& [dir, kept] : {std::pair{"shared-lists", fixture}, std::pair{"own-lists", ceiling_fixture}}) {
    SCOPED_TRACE(kept);
    ASSERT_NO_FATAL_FAILURE(series_place(dir, kept));
    const std::string json = std::string(dir) + ".json", html = std::string(dir) + ".html";
    ASSERT_NO_FATAL_FAILURE(report_run({"--json", json, "--html", html, dir}));
    ASSERT_NO_FATAL_FAILURE(page_open(html));
    Json exported = Json::parse(file_text(report_folder_path(folder, json)), nullptr, false);
    ASSERT_TRUE(exported.is_object());
    ASSERT_NO_FATAL_FAILURE(charts_check(script(charts_script), exported));
    EXPECT_EQ(requests(), std::vector<std::string>{page});
  }
}

// With the cores' line transfers kept beside the traces: the matrix drawn as a heat map that
// fetches nothing, fits and colours a fast pair apart from a slow one, and the tables of the
// part as the Markdown report prints them.
TEST_F(ReportPage, TheLineTransfersShowWithTheirHeatMap) {
  ASSERT_NO_FATAL_FAILURE(series_place("."));
  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.before.txt", transfers_fixture_text(false)));
  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.after.txt", transfers_fixture_text(true)));
  ASSERT_NO_FATAL_FAILURE(report_run({"--html", "page.html", "."}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  expect_local_and_whole();

  // A square per ordered pair, row from and column to, each naming its pair and time.
  const Json map = script(R"(
    const svg = document.querySelector('svg.transfers'), box = svg.getBoundingClientRect();
    const squares = [...svg.querySelectorAll('rect')].filter(r => r.querySelector('title'));
    const fill = name => { const r = squares.find(s => s.querySelector('title').textContent === name);
                           return r ? getComputedStyle(r).fill : ''; };
    return {maps: document.querySelectorAll('svg.transfers').length, width: box.width, height: box.height,
            squares: squares.length, fast: fill('CPU 8 to CPU 7: 45.0 ns'), slow: fill('CPU 7 to CPU 9: 215.0 ns'),
            self: fill('CPU 7 to CPU 7: itself')};)");
  EXPECT_EQ(map["maps"], 1);
  EXPECT_EQ(map["squares"], 15 * 15);
  EXPECT_GT(map["width"], 15 * 20);
  EXPECT_GT(map["height"], 15 * 20);
  // Green for the fastest, red for the slowest.
  EXPECT_EQ(map["fast"], "rgb(26, 152, 80)") << map.dump();
  EXPECT_EQ(map["slow"], "rgb(215, 48, 39)") << map.dump();
  EXPECT_EQ(map["self"], "rgb(230, 230, 234)") << map.dump();

  const Json tables = script(tables_script);
  const Json* cells = table_under(tables, "Line transfers between the cores", "");
  const Json* pairs =
      table_under(tables, "Line transfers between the cores", "The 2-thread runs on their pairs of cores");
  ASSERT_NE(cells, nullptr) << tables.dump(1);
  ASSERT_NE(pairs, nullptr) << tables.dump(1);
  ToolRun markdown = report_tool_run(folder, {"."}, empty_path(folder));
  ASSERT_EQ(markdown.status, 0) << markdown.err;
  for (const Json* table : {cells, pairs}) expect_rows_in(*table, markdown.out);
  EXPECT_EQ((*cells)["rows"].size(), 8u);
  EXPECT_EQ((*pairs)["rows"].size(), 2u);
}

// A series against the build before (here the same series again): its section on the page, every
// row as the Markdown report prints it, and a page that still fits 1280 px and fetches nothing.
TEST_F(ReportPage, NowAgainstBeforeShowsAsInTheReportAndFits) {
  ASSERT_NO_FATAL_FAILURE(series_place("."));
  ASSERT_NO_FATAL_FAILURE(series_place("kept"));
  std::filesystem::rename(report_folder_path(folder, "kept/runs"), report_folder_path(folder, "runs/against"));
  ASSERT_NO_FATAL_FAILURE(report_run({"--html", "page.html", "."}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  expect_local_and_whole();

  const Json tables = script(tables_script);
  const Json* before = table_under(tables, "Now against before", "");
  ASSERT_NE(before, nullptr) << tables.dump(1);
  expect_rows_in(*before, report.out);
  // Each variant's parallel cells of the shared pass and the private one, five thread counts each.
  EXPECT_EQ((*before)["rows"].size(), 2u * 2 * 5);
  const Json findings = script("return [...document.querySelectorAll('ul.findings li')].map(l => l.innerText);");
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].get<std::string>().rfind("tm2 is not called faster or slower than before", 0), 0u)
      << findings.dump(1);
}

TEST_F(ReportPage, TheChecksSeeAFetchAndWhatIsCutOff) {
  // A page that fetches a picture and holds a line wider than the window: the same checks as
  // above must name both, or their passing above would mean nothing.
  ASSERT_TRUE(report_folder_write(folder, "bad.html",
                                  "<!DOCTYPE html><html><body><img src=\"http://127.0.0.1:9/x.png\">"
                                  "<div style=\"width:2000px\">wide</div></body></html>"));
  ASSERT_NO_FATAL_FAILURE(page_open("bad.html"));
  EXPECT_EQ(requests(), (std::vector<std::string>{page, "http://127.0.0.1:9/x.png"}));
  const Json layout = script(cut_off_script);
  EXPECT_NE(layout["out"], Json::array()) << layout.dump(1);
}

TEST_F(ReportPage, NamesHoldingHtmlShowAsText) {
  const std::string dir = "run <img src=x onerror=\"document.title='run'\"> <i>&amp;";
  const std::string baseline = "base <script>.json";
  const std::string machine = "AMD <img src=y> <script>document.title='machine'</script>";
  ASSERT_NO_FATAL_FAILURE(series_place(dir));
  Json before = Json::parse(file_text(report_folder_path(folder, dir + "/tv2-report.prev.json")), nullptr, false);
  ASSERT_TRUE(before.is_object());
  before["machine"] = machine;
  ASSERT_TRUE(report_folder_write(folder, baseline, before.dump()));
  ASSERT_NO_FATAL_FAILURE(report_run({"--html", "page.html", "--baseline", baseline, dir}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));

  EXPECT_EQ(requests(), std::vector<std::string>{page});
  EXPECT_EQ(console_errors(), std::vector<std::string>{});
  EXPECT_EQ(script("return document.querySelectorAll('img, script, i').length;"), 0);
  EXPECT_EQ(script("return document.title;"), "tv2 report: " + dir);
  const std::string text = script("return document.body.innerText;").get<std::string>();
  for (const std::string& shown :
       {"from " + dir + "/runs\n", "Against the baseline " + baseline + "\n", "Baseline: " + machine + "; "})
    EXPECT_TRUE(has(text, shown)) << shown << "\n---\n" << text;
}

}  // namespace
