// The exports of one loan, with no terminal: its schedule, its year-end
// lines, option P's print job or its key figures, for spreadsheets and
// scripts, and its chart and report, for people. Each writer works on the
// Loan it is given (csv_writer.h, json_writer.h, text_writer.h,
// print_job.h, chart_writer.h, report_writer.h); this is what picks one for
// a request. Reading the loans, standard input and the messages are the
// command line's (app/command.h).
#pragma once

#include <string>
#include <utility>

#include "engine/loan.h"
#include "files/chart_writer.h"
#include "files/loan_file.h"
#include "files/output.h"

enum class ExportKind { schedule, year_end, print, summary, chart, report };
// The summary's own layout is text; the tables' is CSV.
enum class ExportFormat { standard, csv, json };

struct ExportRequest {
  // Field by field, in their order: a request written with the first four
  // takes the chart's default size.
  ExportRequest(ExportKind k = ExportKind::schedule, ExportFormat f = ExportFormat::standard,
                int columns = 80, std::string installments = {}, ChartSize picture = {})
      : kind(k), format(f), width(columns), range(std::move(installments)), chart(picture) {}

  ExportKind kind = ExportKind::schedule;
  ExportFormat format = ExportFormat::standard;
  // The printer job: the paper's columns, and what P's choice would be
  // typed as ("12", "12,18"); empty for every installment.
  int width = 80;
  std::string range;
  // The chart's picture.
  ChartSize chart;
};

// The schedule and the year-end lines are tables: CSV unless JSON is asked.
bool is_table(const ExportRequest& request);
// The CSV header line of the request's table or of the summary, with the
// loan column first when |with_loan|; nothing for the print job.
void write_export_header(Output& out, const ExportRequest& request, bool with_loan);
// |loan|, read from |file|, written as asked (the print job, the chart and
// the report aside); |id|
// leads its CSV lines, |id_json| (already JSON) its JSON document. The
// reason the loan cannot be summarised, or empty.
std::string write_export(Output& out, const ExportRequest& request, const Loan& loan,
                         const LoanFile& file, const std::string* id, const std::string* id_json);
// One export of |loan| (read from |file| and made ready, ready_loan) into
// |out| as the command line writes it for one loan file: its header, then
// the loan; the print job and the report with |today| as the date they
// print. The reason it was refused, or empty.
std::string export_loan(Output& out, const ExportRequest& request, const Loan& loan,
                        const LoanFile& file, const std::string& today);
