/*
 * Renders the report in each file format whose option holds a path and writes it out, one table
 * entry per format; an empty path skips the format before any text is built.
 */
#include "exports_write.h"

#include "export_csv.h"
#include "export_json.h"
#include "html_page.h"
#include "whole_file.h"

int exports_write(const ReportOptions& options, const ReportModel& model, std::ostream& out, std::ostream& err) {
  int status = 0;
  struct Export {
    const std::string* path;
    std::string (*text)(const ReportModel&);
    const char* what;
  };
  for (const Export& e : {Export{&options.json, export_json, "Series"}, Export{&options.csv, export_csv, "Series"},
                          Export{&options.html, html_page, "Page"}}) {
    if (e.path->empty()) continue;
    std::string error;
    if (file_write(*e.path, e.text(model), &error)) {
      out << e.what << " written to " << *e.path << "\n";
    } else {
      err << "tv2report: " << error << "\n";
      // The loop goes on, so one failed file does not keep the others from being written.
      status = 1;
    }
  }
  return status;
}
