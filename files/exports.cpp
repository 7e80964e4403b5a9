/*
 * Picks the writer for a request and passes on its reason for refusing, empty on success.
 * export_loan serves a single loan: it deals with the print job, chart and report itself, and
 * sends the rest through write_export_header, where a header is due, and then write_export.
 * write_export has no branch for those three kinds, so they must not reach it.
 */
#include "files/exports.h"

#include "files/csv_writer.h"
#include "files/json_writer.h"
#include "files/print_job.h"
#include "files/report_writer.h"
#include "files/summary.h"
#include "files/text_writer.h"

bool is_table(const ExportRequest& r) {
  return r.kind == ExportKind::schedule || r.kind == ExportKind::year_end;
}

// Looks at the kind alone, so a caller wanting JSON must not call it.
void write_export_header(Output& out, const ExportRequest& r, bool with_loan) {
  if (r.kind == ExportKind::schedule) write_schedule_csv_header(out, with_loan);
  if (r.kind == ExportKind::year_end) write_year_end_csv_header(out, with_loan);
  if (r.kind == ExportKind::summary) write_summary_csv_header(out, with_loan);
}

std::string write_export(Output& out, const ExportRequest& r, const Loan& loan,
                         const LoanFile& file, const std::string* id, const std::string* id_json) {
  LoanSummary summary;
  if (r.kind == ExportKind::summary) {
    // Summarised before the loan's own output starts, so a refusal leaves no partial line.
    if (std::string why = summarise_loan(loan, file, summary); !why.empty()) return why;
  }
  if (r.format == ExportFormat::json) {
    write_json(out, r, loan, file, id_json, r.kind == ExportKind::summary ? &summary : nullptr);
  } else if (r.kind == ExportKind::schedule) {
    write_schedule_csv(out, loan, id);
  } else if (r.kind == ExportKind::year_end) {
    write_year_end_csv(out, loan, id);
  } else if (r.format == ExportFormat::csv || id != nullptr) {
    // An id forces the CSV line even in the standard format, as the text layout takes no id.
    write_summary_csv(out, summary, id);
  } else {
    write_summary_text(out, summary);
  }
  return {};
}

std::string export_loan(Output& out, const ExportRequest& request, const Loan& loan,
                        const LoanFile& file, const std::string& today) {
  if (request.kind == ExportKind::print) {
    std::string bytes;
    // Built aside first, so a refused job puts nothing into |out|.
    if (std::string refused = print_job_bytes(loan, request, today, bytes); !refused.empty()) {
      return refused;
    }
    out.text(bytes);
    return {};
  }
  if (request.kind == ExportKind::chart)
    return write_loan_chart(out, loan, file, request.chart, true);
  if (request.kind == ExportKind::report) return write_report(out, loan, file, today);
  // A summary in the standard format is text and gets no header.
  if (request.format != ExportFormat::json &&
      (is_table(request) || request.format == ExportFormat::csv)) {
    write_export_header(out, request, false);
  }
  return write_export(out, request, loan, file, nullptr, nullptr);
}
