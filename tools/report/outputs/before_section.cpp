/*
 * Builds the comparison of the parallel cells with those of an earlier build in two steps:
 * before_parts gathers the wording and a table as plain data, and before_section joins them into
 * Markdown. The model is only read. Its before_verdicts flag picks between a rule line that
 * explains the answers and one that says how many rounds were too few for them.
 */
#include "before_section.h"

#include "cell_text.h"
#include "figure_text.h"
#include "markdown_row.h"
#include "verdict_text.h"

BeforeParts before_parts(const ReportModel& model) {
  BeforeParts parts;
  const bool verdicts = model.before_verdicts;
  parts.heading = "Now against before";
  parts.before_line = "Before: the build whose drivers ran in the same rounds as these, from " + model.before_dir +
                      "; " + count_text(model.before_shared.runs, "run", "runs") + " of each driver.";
  if (verdicts)
    parts.rule_line =
        "now/before is the ratio of the medians, and what its interval across the whole report says, each round's "
        "run now paired with its run before: faster or slower where it lies wholly above or below 1, the same where "
        "it lies within " +
        std::to_string(model.plan.margin_percent) + "%, else not decided.";
  else
    parts.rule_line = "now/before is the ratio of the medians, without answers: " +
                      count_text(model.before_shared.runs, "round is", "rounds are") + " too few across this report.";
  table_column(&parts.table, "Variant", true);
  for (const char* name : {"Iterations", "Threads", "now", "before"}) table_column(&parts.table, name, false);
  table_column(&parts.table, "now/before", true);
  for (const ModelCell& cell : model.cells) {
    // A cell without a counterpart gets no row. The test has to stand ahead of the lookup: other
    // is an index into before_cells, and a negative one, cast to size_t, would point far past the
    // end.
    if (!cell.before.compared) continue;
    const ModelCell& before = model.before_cells[static_cast<size_t>(cell.before.other)];
    parts.table.rows.push_back({cell_variant_label(cell.key), std::to_string(cell.key.n),
                                std::to_string(cell.key.threads), median_text(cell), median_text(before),
                                compare_text(cell.before, "", model.plan.margin_percent)});
  }
  return parts;
}

std::string before_section(const ReportModel& model) {
  const BeforeParts parts = before_parts(model);
  return "## " + parts.heading + "\n\n" + parts.before_line + "\n" + parts.rule_line + "\n\n" +
         markdown_table(parts.table);
}
