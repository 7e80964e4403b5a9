// The loan file's schedule, year-end summaries, printer job and key figures
// written for spreadsheets and scripts, with no terminal: one loan from a
// file or standard input, or many as JSON Lines (the batch filter).
#pragma once

#include <optional>
#include <string>

#include "files/loan_file.h"
#include "files/output.h"

enum class ExportKind { schedule, year_end, print, summary };
// The summary's own layout is text; the tables' is CSV.
enum class ExportFormat { standard, csv, json };

struct ExportRequest {
  ExportKind kind = ExportKind::schedule;
  ExportFormat format = ExportFormat::standard;
  // The printer job: the paper's columns, and what P's choice would be
  // typed as ("12", "12,18"); empty for every installment.
  int width = 80;
  std::string range;
};

inline constexpr int EXPORT_OK = 0;
// Standard output could not be written, or a batch line was bad.
inline constexpr int EXPORT_FAILED = 1;
// The loan, or what was asked of it, was refused.
inline constexpr int EXPORT_REFUSED = 2;

// The loan as the program opens it, ready to export: the runs done again,
// or a loan that holds no calculation calculated in full (ENTER at the
// count and at the first cost). The reason, with its field, when it cannot
// be; an empty reason when the program holds the schedule.
LoanFileRead ready_loan(LoanFileRead read);

// The CSV header line and one line per installment, 1 to the final one;
// |id| (when given) leads each line as the loan column.
void write_schedule_csv_header(Output& out, bool with_loan);
void write_schedule_csv(Output& out, const std::string* id);
void write_year_end_csv_header(Output& out, bool with_loan);
void write_year_end_csv(Output& out, const std::string* id);

// The bytes option P prints for the loan held, from a fresh start of the
// program, with |today| as the date it prints. The reason the choice was
// refused, or empty; |bytes| then holds the job.
std::string print_job_bytes(const ExportRequest& request, const std::string& today,
                            std::string& bytes);

// The key figures of one schedule, to the cent as shown.
struct ScheduleSummary {
  ShownAmount regular_payment;
  int installments = 0;
  int final_year = 0;
  int final_month = 0;
  int final_day = 0;
  ShownAmount final_payment;
  ShownAmount total_paid;
  ShownAmount total_interest;
};
// The loan's summary, and the plain schedule's beside it when the loan
// holds reworks (the calculation alone, on its own terms).
struct LoanSummary {
  ScheduleSummary schedule;
  std::optional<ScheduleSummary> plain;
};
// Reads the figures off the loan held; |loan| is the loan it was read from
// (the plain schedule is calculated from it, which replaces the schedule
// held). The reason it failed, or empty.
std::string summarise_loan(const LoanFile& loan, LoanSummary& summary);
// The differences, plain less reworked: interest saved (negative when the
// reworks add interest), installments saved, and the days by which the
// payoff comes earlier (negative when later).
std::int64_t interest_saved_cents(const LoanSummary& s);
int installments_saved(const LoanSummary& s);
long payoff_days_earlier(const LoanSummary& s);

void write_summary_text(Output& out, const LoanSummary& s);
void write_summary_csv_header(Output& out, bool with_loan);
void write_summary_csv(Output& out, const LoanSummary& s, const std::string* id);

// One JSON document for the loan held and |loan| as its file keeps it;
// |id| (already JSON) leads it when given. Ends with a line end.
void write_json(Output& out, const ExportRequest& request, const LoanFile& loan,
                const std::string* id, const LoanSummary* summary);

// One export of the loan held, made ready from |loan| (ready_loan), into
// |out| as the command line writes it, with |today| as the print job's date.
// The reason it was refused, or empty.
std::string export_loan(Output& out, const ExportRequest& request, const LoanFile& loan,
                        const std::string& today);

// The export of the loan file at |path| ("-": standard input) on standard
// output; messages on standard error. Returns the exit status.
int run_export(const std::string& path, const ExportRequest& request);
// The batch filter: JSON Lines on standard input, one loan a line, each
// with an optional "id"; blank lines are skipped. Returns the exit status.
int run_batch(const ExportRequest& request);
