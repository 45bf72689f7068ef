// The page of a real main job's series (tv2report --html) as headless Chromium shows it: every
// cell's median and verdict in the rendered tables, the findings as the Markdown report words
// them, no request leaving the page, nothing cut off at 1280 px, and names from the run folder
// or a file that hold HTML shown as the text they are.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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
  // "..., not decided: 0.785 to 1.271": the answer with its interval, then the reason of a call.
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
  while (std::regex_search(rest, found, std::regex("\n- ((tm2 is|No |On |Against )[^\n]*)"))) {
    items.push_back(found[1].str());
    rest = found.suffix();
  }
  ASSERT_EQ(items.size(), 5u) << report.out;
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
  EXPECT_EQ(requests(), std::vector<std::string>{page});
  EXPECT_EQ(console_errors(), std::vector<std::string>{});
  const Json layout = script(cut_off_script);
  EXPECT_EQ(layout["out"], Json::array()) << layout.dump(1);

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

// With the cores' line transfers kept beside the traces: the matrix drawn as a heat map that
// fetches nothing, fits and colours a fast pair apart from a slow one, and the tables of the
// part as the Markdown report prints them.
TEST_F(ReportPage, TheLineTransfersShowWithTheirHeatMap) {
  ASSERT_NO_FATAL_FAILURE(series_place("."));
  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.before.txt", transfers_fixture_text(false)));
  ASSERT_TRUE(report_folder_write(folder, "runs/transfers.after.txt", transfers_fixture_text(true)));
  ASSERT_NO_FATAL_FAILURE(report_run({"--html", "page.html", "."}));
  ASSERT_NO_FATAL_FAILURE(page_open("page.html"));
  EXPECT_EQ(requests(), std::vector<std::string>{page});
  EXPECT_EQ(console_errors(), std::vector<std::string>{});
  const Json layout = script(cut_off_script);
  EXPECT_EQ(layout["out"], Json::array()) << layout.dump(1);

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
  for (const Json* table : {cells, pairs}) {
    std::string row = "|";
    for (const Json& cell : (*table)["head"]) row += " " + cell.get<std::string>() + " |";
    EXPECT_TRUE(has(markdown.out, "\n" + row + "\n")) << row;
    for (const Json& shown : (*table)["rows"]) {
      row = "|";
      for (const Json& cell : shown) row += " " + cell.get<std::string>() + " |";
      EXPECT_TRUE(has(markdown.out, "\n" + row + "\n")) << row;
    }
  }
  EXPECT_EQ((*cells)["rows"].size(), 8u);
  EXPECT_EQ((*pairs)["rows"].size(), 2u);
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
