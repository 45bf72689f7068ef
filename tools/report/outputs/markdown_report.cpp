/*
 * Joins the report's parts into one string: the context lines, the findings, then the sections in
 * the order of report_outline. part_add puts the empty line before a part, so a part brings its
 * own line end but no empty line of its own.
 */
#include "markdown_report.h"

#include "baseline_section.h"
#include "before_section.h"
#include "cell_text.h"
#include "context_lines.h"
#include "findings_text.h"
#include "rates_table.h"
#include "report_outline.h"
#include "time_table.h"
#include "transfers_section.h"
#include "verdict_lines.h"
#include "verdict_text.h"

namespace {

// A part of the report after an empty line; nothing for an empty part.
void part_add(std::string* out, const std::string& part) {
  // Without this test an empty part would still leave an empty line behind.
  if (part.empty()) return;
  *out += "\n";
  *out += part;
}

// One pass: its table with the footnotes it needs, the verdict lines and where the time goes.
std::string pass_markdown(const ReportModel& model, const PassView& view) {
  // rates_table fills the notes and so must come before the footnotes. The result already begins
  // with an empty line, which is why markdown_report appends it directly and not through part_add.
  std::string out;
  RatesNotes notes;
  part_add(&out, rates_table(model, view, &notes));
  if (notes.noisy) part_add(&out, noisy_footnote(view.state->runs) + "\n");
  if (notes.ceiling) part_add(&out, ceiling_footnote(model, notes.past_cores) + "\n");
  part_add(&out, verdict_lines(model, view));
  part_add(&out, time_table(model, view));
  return out;
}

}  // namespace

std::string markdown_report(const ReportModel& model) {
  std::string out;
  for (const std::string& line : context_lines(model)) out += line + "\n";
  part_add(&out, findings_section(model));
  for (const ReportSection& section : report_outline(model)) switch (section.kind) {
      case SECTION_KIND_NO_PASSES: part_add(&out, std::string(no_passes_line) + "\n"); break;
      case SECTION_KIND_PASS: out += pass_markdown(model, section.view); break;
      case SECTION_KIND_BEFORE: part_add(&out, before_section(model)); break;
      case SECTION_KIND_TRANSFERS: part_add(&out, transfers_markdown(model)); break;
      case SECTION_KIND_BASELINE: part_add(&out, baseline_section(model)); break;
      case SECTION_KIND_FAMILY: part_add(&out, family_line(model) + "\n"); break;
    }
  return out + "\n";
}
