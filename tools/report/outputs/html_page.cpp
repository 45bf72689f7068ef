/*
 * Builds the page as one string, from the head down to the footer. html_page takes the sections of
 * report_outline in order, and the function for each kind lays out its tables, for the most part
 * through table_html. One set of meanings, Said, is passed through all these calls and changed by
 * them, so the order in which tables are built decides which of them carries a legend. Texts go
 * through html_text or html_element, while pictures and the tags around them are appended as they
 * are.
 */
#include "html_page.h"

#include <set>

#include "baseline_section.h"
#include "before_section.h"
#include "cell_text.h"
#include "chart_svg.h"
#include "column_meanings.h"
#include "context_lines.h"
#include "findings_text.h"
#include "html_text.h"
#include "rates_table.h"
#include "report_outline.h"
#include "strip_plot.h"
#include "text_table.h"
#include "time_table.h"
#include "transfers_heat_map.h"
#include "transfers_section.h"
#include "verdict_lines.h"
#include "verdict_reading.h"
#include "verdict_text.h"

namespace {

// Nothing may be fetched: not a style, a picture, a font, a frame or a script.
constexpr const char* content_policy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src 'none'; base-uri 'none'; form-action 'none'";

// The class names are shared with the code that writes the tags: "num", "called" and "why" come
// from the tables here, "private" from a state's name, "tm1" and "tm2" from the names of the strip
// plot's rows. Renaming one on either side loses its style without any error. The raw string ends
// at the first closing parenthesis followed by a double quote, so the rules must not contain that
// pair.
constexpr const char* page_style = R"(
body { font: 14px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif; color: #1d1d1f; margin: 20px 28px; }
h1 { font-size: 21px; margin: 0 0 10px; }
h2 { font-size: 17px; margin: 26px 0 8px; padding-bottom: 3px; border-bottom: 1px solid #d8d8dc; }
h3 { font-size: 15px; margin: 18px 0 6px; }
p { margin: 6px 0; max-width: 1180px; }
ul.findings { margin: 6px 0; padding-left: 20px; max-width: 1180px; }
ul.findings li { margin: 3px 0; }
.context { color: #444; font-size: 13px; }
table { border-collapse: collapse; margin: 6px 0 2px; font-size: 13px; }
th, td { padding: 2px 8px; border-bottom: 1px solid #e6e6ea; vertical-align: middle; }
th { background: #f3f3f6; font-weight: 600; text-align: left; }
th[title] { cursor: help; text-decoration: underline dotted #999; }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
th.num { white-space: normal; }
tr.private td { background: #f8f8fc; }
td.why { max-width: 430px; font-size: 12px; color: #333; }
.called { font-weight: 600; }
.legend { font-size: 12px; color: #555; margin: 2px 0 10px; }
.legend b { font-weight: 600; color: #333; }
.note { font-size: 12px; color: #555; }
svg.strip { display: block; }
svg.strip text { font-size: 10px; fill: #555; }
svg.strip text.name { font-size: 11px; fill: #222; }
svg.strip text.end { text-anchor: end; }
svg.strip line.rule { stroke: #e3e3e8; }
svg.strip line.median { stroke-width: 2; }
svg.strip circle { fill-opacity: 0.55; }
svg.strip .tm1 { fill: #1f5fbf; stroke: #1f5fbf; }
svg.strip .tm2 { fill: #d3392b; stroke: #d3392b; }
div.charts { display: flex; flex-wrap: wrap; gap: 12px; margin: 4px 0 8px; }
svg.chart { display: block; background: #ffffff; }
svg.chart text { font-size: 11px; fill: #333; }
svg.chart text.title { font-size: 13px; font-weight: 600; fill: #1d1d1f; text-anchor: middle; }
svg.chart text.note { font-size: 11px; fill: #555; text-anchor: middle; }
svg.chart text.tick { font-size: 10px; fill: #555; }
svg.chart text.tick.x, svg.chart text.label { text-anchor: middle; }
svg.chart text.tick.y { text-anchor: end; }
svg.chart line.grid { stroke: #e3e3e8; }
svg.chart line.grid.minor { stroke: #f1f1f4; }
svg.chart rect.frame { fill: none; stroke: #9a9aa2; }
footer { margin-top: 24px; font-size: 12px; color: #666; }
)";

// The kind of a column for the legend: a variant's own columns ("tm1 speedup") by their kind.
std::string column_kind(const std::string& heading) {
  // Cuts at the first space, so "tm1 speedup" gives "speedup". "Threads" does not begin with "tm"
  // and "tm2/tm1" has no space, so both stay whole.
  const size_t space = heading.find(' ');
  if (heading.rfind("tm", 0) == 0 && space != std::string::npos && heading != "tm2/tm1")
    return heading.substr(space + 1);
  return heading;
}

// The opening of a table up to its body: each heading with its meaning on hover.
std::string table_open(const TextTable& table) {
  // Leaves the table and its body open: the caller adds the rows and then calls table_close. The
  // flags in left are read by the header's index, so both must have the same length, which
  // table_column ensures by adding to the two together.
  std::string out = "<table><thead><tr>";
  for (size_t c = 0; c < table.header.size(); ++c) {
    const std::string meaning = column_meaning(table.header[c]);
    out += "<th";
    if (!table.left[c]) out += " class=\"num\"";
    // A heading without a meaning gets no title, and so neither the help cursor nor the dotted
    // underline that the style gives to th[title].
    if (!meaning.empty()) {
      out += " title=\"";
      out += html_text(meaning);
      out += "\"";
    }
    out += ">";
    out += html_text(table.header[c]);
    out += "</th>";
  }
  return out + "</tr></thead><tbody>";
}

// The meanings the page's legends have given so far: each is given once, under the first table
// with its column, and stays one hover away on every heading.
using Said = std::set<std::string>;

// The end of a table and a legend of its columns' meanings not yet given.
std::string table_close(const TextTable& table, Said* said) {
  // The set holds meanings, not headings: where "tm1 speedup" and "tm2 speedup" have the same
  // meaning, the first adds one entry named "speedup" and the second adds nothing.
  std::string out = "</tbody></table>\n", legend;
  for (const std::string& heading : table.header) {
    const std::string meaning = column_meaning(heading);
    // The insert both asks and records, since its second value is false for a meaning already in
    // the set. The empty test comes first, which keeps "" out of the set.
    if (meaning.empty() || !said->insert(meaning).second) continue;
    legend += (legend.empty() ? "" : " &middot; ") + ("<b>" + html_text(column_kind(heading)) + "</b>: ") +
              html_text(meaning);
  }
  // With nothing new to explain the legend's paragraph is left out altogether.
  return legend.empty() ? out : out + "<p class=\"legend\">" + legend + "</p>\n";
}

// A row's opening tag, with its class when it has one.
std::string row_open(const std::string& css_class) {
  return css_class.empty() ? std::string("<tr>") : "<tr class=\"" + html_text(css_class) + "\">";
}

// The table with its text, rows of the given classes.
std::string table_html(const TextTable& table, Said* said, const std::vector<std::string>& row_classes = {}) {
  // Classes are matched to rows by index. A list shorter than the rows, as the empty default is,
  // leaves the remaining rows without a class, and a cell past the end of left is treated as text.
  std::string out = table_open(table);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    out += row_open(r < row_classes.size() ? row_classes[r] : "");
    for (size_t c = 0; c < table.rows[r].size(); ++c)
      out += html_element("td", c < table.left.size() && !table.left[c] ? "num" : "", table.rows[r][c]);
    out += "</tr>";
  }
  return out + table_close(table, said);
}

// The text is escaped here, so a caller must pass plain words: a tag in it would show on the page
// as typed.
std::string paragraph(const std::string& css_class, const std::string& text) {
  return html_element("p", css_class, text) + "\n";
}

// One entry per row, in the order of rows, because table_html pairs them by index with the grid's
// rows. Without the private state beside it every entry is "", so no row is tinted.
std::vector<std::string> state_classes(const PassView& view, const std::vector<RateRow>& rows) {
  std::vector<std::string> classes;
  for (const RateRow& row : rows) classes.push_back(view.with_private ? row.state->name : "");
  return classes;
}

// The values are given by position and must follow the order of StripRow's fields: name, rates,
// median, failed.
StripRow strip_row(const ModelCell& cell) {
  return {cell.key.variant, cell.figures.measured, cell.figures.median, cell.figures.failed};
}

// Every place of the pass with its runs as points, and tm2's verdict against tm1 where the two
// were compared.
std::string runs_table(const ReportModel& model, const PassView& view, Said* said) {
  // The columns depend on two flags: two at the least, one more with the private state, three more
  // in a series. The loop below tests the same flags in the same order, so a column added to heads
  // needs its cell there too. heads itself never gets rows and serves only the opening, the legend
  // and the closing.
  const std::vector<RateRow> rows = rate_rows(model, view);
  const bool with_private = view.with_private, in_series = model.in_series;
  TextTable heads;
  table_column(&heads, "Threads", false);
  if (with_private) table_column(&heads, "State", true);
  table_column(&heads, "Every run", true);
  if (in_series) {
    table_column(&heads, "tm2/tm1", false);
    table_column(&heads, "Verdict", true);
    table_column(&heads, "Why, from the traced runs", true);
  }
  // Its rows hold markup (the pictures): laid out here rather than from text.
  std::string out = table_open(heads);
  for (const RateRow& row : rows) {
    out += row_open(with_private ? row.state->name : "");
    out += html_element("td", "num", row.threads);
    if (with_private) out += html_element("td", "", row.state->name);
    std::vector<StripRow> strips;
    const ModelCell* tm2 = nullptr;
    // A variant without a cell at this place is null and is skipped. tm2 then stays null as well,
    // which the verdict's columns check before they read it.
    for (const ModelCell* cell : row.cells)
      if (cell) {
        strips.push_back(strip_row(*cell));
        if (cell->key.variant == run_variant_tm2.name) tm2 = cell;
      }
    // The plot is "" when there is no rate to draw or when one of them is 0 or below; the cell
    // then shows "-". The picture is markup already and must not pass through html_element, which
    // would escape it.
    const std::string plot = strip_plot(strips);
    out += "<td>" + (plot.empty() ? html_text("-") : plot) + "</td>";
    if (in_series) {
      // Each branch writes three cells. A called verdict gets its ratio, words and reason; one
      // that is not called keeps the ratio and words but has an empty reason; without a comparison
      // the ratio is "-" and the words are "not compared", or nothing in the "seq" row.
      if (tm2 && tm2->runtime.compared) {
        const bool called = verdict_called(tm2->runtime.reading.group);
        out += html_element("td", "num", reading_ratio_text(tm2->runtime.reading));
        out += html_element("td", called ? "called" : "",
                            verdict_words(tm2->runtime, run_variant_tm2.name, model.plan.margin_percent));
        out += html_element("td", "why", called ? reason_text(tm2->runtime.reason) : "");
      } else {
        out += html_element("td", "num", "-") + html_element("td", "", row.threads == "seq" ? "" : "not compared") +
               "<td></td>";
      }
    }
    out += "</tr>";
  }
  return out + table_close(heads, said);
}

std::string pass_html(const ReportModel& model, const PassView& view, Said* said) {
  std::string out = "<section>\n" + html_element("h2", "", pass_heading(view)) + "\n";
  RatesNotes notes;
  // rates_grid fills the notes, so it has to run before the footnotes below read them.
  const TextTable rates = rates_grid(model, view, &notes);
  out += table_html(rates, said, state_classes(view, rate_rows(model, view)));
  if (notes.noisy) out += paragraph("note", noisy_footnote(view.state->runs));
  if (notes.ceiling) out += paragraph("note", ceiling_footnote(model, notes.past_cores));
  out += html_element("h3", "", model.in_series ? "Every run, and tm2 against tm1" : "Every run") + "\n";
  // The heading for the verdicts appears only if the pass has verdict rows, whereas the table of
  // runs follows in either case.
  if (model.in_series && !verdict_rows(model, view).empty()) out += paragraph("", verdict_heading(model));
  out += runs_table(model, view, said);
  TimeSection time;
  // time is filled by the call and is read only when it returns true; otherwise the heading is
  // dropped along with the table.
  if (time_section(model, view, &time)) {
    out += html_element("h3", "", "Where the time goes") + "\n" + paragraph("note", time.note);
    out += table_html(time.table, said);
    if (time.short_chunks) out += paragraph("note", short_chunks_footnote());
  }
  return out + "</section>\n";
}

// Each statement lays out at most one table, so the shared set of meanings is filled in the order
// in which the reader meets the tables.
std::string baseline_html(const ReportModel& model, Said* said) {
  const BaselineParts parts = baseline_parts(model);
  std::string out = "<section>\n" + html_element("h2", "", parts.heading) + "\n";
  out += paragraph("", parts.baseline_line) + paragraph("", parts.rule_line) + table_html(parts.table, said);
  // Either line may be empty, and is then left out rather than written as an empty paragraph.
  for (const std::string& line : {baseline_only_now_line(parts), baseline_only_before_line(parts)})
    if (!line.empty()) out += paragraph("", line);
  if (!parts.pairs.rows.empty())
    out += html_element("h3", "", baseline_pairs_heading) + "\n" + paragraph("note", baseline_pairs_note) +
           table_html(parts.pairs, said);
  return out + "</section>\n";
}

// One expression suffices, since none of its parts depends on a condition.
std::string before_html(const ReportModel& model, Said* said) {
  const BeforeParts parts = before_parts(model);
  return "<section>\n" + html_element("h2", "", parts.heading) + "\n" + paragraph("", parts.before_line) +
         paragraph("", parts.rule_line) + table_html(parts.table, said) + "</section>\n";
}

// The cores' line transfers: the heat map of the matrix beside the words, then the tables.
std::string transfers_html(const ReportModel& model, Said* said) {
  // The lines of words appear whether or not the matrix was measured; the heat map needs the
  // measured matrix, and each table needs at least one row. The map goes in unescaped because it
  // is markup.
  const TransfersParts parts = transfers_parts(model);
  std::string out = "<section>\n" + html_element("h2", "", transfers_section_heading) + "\n";
  for (const std::string& line : parts.lines) out += paragraph("", line);
  if (model.transfers.measured)
    out += "<div>" + transfers_heat_map(model.transfers.matrix, model.transfers.fast_below_ns) + "</div>\n";
  if (!parts.cells.rows.empty()) out += paragraph("note", parts.cells_note) + table_html(parts.cells, said);
  if (!parts.pairs.rows.empty())
    out += html_element("h3", "", transfers_pairs_heading) + "\n" + paragraph("note", parts.pairs_note) +
           table_html(parts.pairs, said);
  return out + "</section>\n";
}

}  // namespace

// The policy stands in the head before the style element. The style is inline and would be blocked
// by default-src 'none' if style-src did not allow it.
std::string html_page(const ReportModel& model) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(content_policy) + "\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // page_style is not escaped: a browser does not decode character references inside a style
  // element, so escaping would break its quoted font names. The title holds the run folder's name
  // and is escaped.
  out += "<title>" + html_text("tv2 report: " + model.run_dir) + "</title>\n<style>" + page_style + "</style>\n";
  out += "</head>\n<body>\n<h1>tv2 report</h1>\n";
  out += "<section>\n<h2>Findings</h2>\n<ul class=\"findings\">\n";
  for (const std::string& sentence : findings_sentences(model)) out += html_element("li", "", sentence) + "\n";
  out += "</ul>\n</section>\n";
  // Each line is escaped on its own before joining, so that the breaks between them stay markup.
  std::string context;
  for (const std::string& line : context_lines(model)) context += (context.empty() ? "" : "<br>") + html_text(line);
  out += "<p class=\"context\">" + context + "</p>\n";
  // Without charts the section goes too, heading and note included.
  const std::string charts = chart_svg(model);
  if (!charts.empty()) {
    // One run gives "one run per point", five give "median of 5 runs per point".
    const int runs = model.shared.runs;
    out += "<section>\n" + html_element("h2", "", "Against threads") + "\n" +
           paragraph("note", "Dhrystone 1, tm1 and tm2: " +
                                 (runs == 1 ? std::string("one run") : "median of " + std::to_string(runs) + " runs") +
                                 " per point; log scales; each point's figures on hover.") +
           charts + "</section>\n";
  }
  // Declared once, outside the loop: a set for each section would repeat the same legends under
  // every pass.
  Said said;
  // The switch is the loop's whole body, so a break ends the switch and the loop goes on to the
  // next section.
  for (const ReportSection& section : report_outline(model)) switch (section.kind) {
      case SECTION_KIND_NO_PASSES: out += paragraph("", no_passes_line); break;
      case SECTION_KIND_PASS: out += pass_html(model, section.view, &said); break;
      case SECTION_KIND_BEFORE: out += before_html(model, &said); break;
      case SECTION_KIND_TRANSFERS: out += transfers_html(model, &said); break;
      case SECTION_KIND_BASELINE: out += baseline_html(model, &said); break;
      case SECTION_KIND_FAMILY: out += paragraph("", family_line(model)); break;
    }
  out += "<footer>" + html_text("Made by tv2report at " + model.date + " from " + model.run_dir + ".") + "</footer>\n";
  return out + "</body>\n</html>\n";
}
