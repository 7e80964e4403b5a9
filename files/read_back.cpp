#include "files/read_back.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "engine/schedule.h"
#include "files/exports.h"
#include "files/loan_file.h"
#include "files/output.h"

namespace {
// The schedule as a loan holds it, every row and its flags.
struct HeldSchedule {
  std::array<Installment, SCHEDULE_ROWS> rows;
  long length = 0;
  int dated_rows = 0;
  bool ready = false;
  // What the reports print of the terms the rows were made from.
  long terms_count = 0;
  std::optional<TermsTexts> made_from;
  std::vector<RateInForce> rate_changes;
};

HeldSchedule held_schedule(const Loan& loan) {
  const Schedule& s = loan.schedule;
  return {s.rows,        schedule_length(loan), s.dated_rows,  s.schedule_ready,
          s.terms_count, s.made_from,           s.rate_changes};
}

std::string schedule_difference(const HeldSchedule& held, const HeldSchedule& read) {
  // Without a schedule the length is only what the next End works from,
  // which End derives afresh.
  if ((held.ready || read.ready) && held.length != read.length) {
    return "it would open with " + std::to_string(read.length) + " installments, not " +
           std::to_string(held.length);
  }
  if (held.dated_rows != read.dated_rows) {
    return "it would open with " + std::to_string(read.dated_rows) + " dated installments, not " +
           std::to_string(held.dated_rows);
  }
  if (held.ready != read.ready) {
    return read.ready ? "it would open with a schedule calculated"
                      : "it would open with no schedule calculated";
  }
  if (held.terms_count != read.terms_count || held.made_from != read.made_from) {
    return "it would open with its rows made from other terms";
  }
  if (held.rate_changes != read.rate_changes) return "it would open with other rates in force";
  for (std::size_t k = 0; k < held.rows.size(); ++k) {
    if (!same_bits(held.rows[k], read.rows[k])) {
      return "it would open with installment " + std::to_string(k) + " changed";
    }
  }
  return {};
}

// Every export the command line makes, each from the loan as read back.
const ExportRequest EXPORTS[] = {
    {ExportKind::summary, ExportFormat::standard, 80, {}},
    {ExportKind::summary, ExportFormat::csv, 80, {}},
    {ExportKind::summary, ExportFormat::json, 80, {}},
    {ExportKind::schedule, ExportFormat::csv, 80, {}},
    {ExportKind::schedule, ExportFormat::json, 80, {}},
    {ExportKind::year_end, ExportFormat::csv, 80, {}},
    {ExportKind::year_end, ExportFormat::json, 80, {}},
    {ExportKind::print, ExportFormat::standard, 80, {}},
    {ExportKind::print, ExportFormat::standard, 132, {}},
    {ExportKind::chart, ExportFormat::standard, 80, {}},
    {ExportKind::report, ExportFormat::standard, 80, {}},
};

const char* export_name(const ExportRequest& r) {
  switch (r.kind) {
    case ExportKind::summary:
      return "the summary";
    case ExportKind::schedule:
      return "the schedule";
    case ExportKind::year_end:
      return "the year-end summaries";
    case ExportKind::print:
      return r.width == 132 ? "the print job at 132 columns" : "the print job at 80 columns";
    case ExportKind::chart:
      return "the chart";
    case ExportKind::report:
      return "the report";
  }
  return "an export";
}

// The print jobs are dated; any date serves, as only a throw counts here.
constexpr const char* JOB_DATE = "01-01-2000";

std::string exports_throw(const Loan& read, const LoanFile& file) {
  Loan ready = read;
  // A loan that cannot be made ready is refused by every export, with its
  // reason: that is no fault.
  if (!ready_loan(ready, {file, {}, {}}).loan) return {};
  // Each export starts from the loan as made ready, which none changes.
  for (const ExportRequest& request : EXPORTS) {
    try {
      Output out;
      export_loan(out, request, ready, file, JOB_DATE);
    } catch (const std::exception& e) {
      return std::string(export_name(request)) + " would fail: " + e.what();
    } catch (...) {
      return std::string(export_name(request)) + " would fail";
    }
  }
  return {};
}

std::string read_back(const std::string& text, const Loan& held) {
  Loan loan;
  const LoanFileRead read = read_loan_file_text(text, loan);
  if (!read.loan) {
    return "it would not open again (" + (read.field.empty() ? "" : read.field + ": ") +
           read.reason + ")";
  }
  if (std::string why = schedule_difference(held_schedule(held), held_schedule(loan));
      !why.empty()) {
    return why;
  }
  if (loan_file_text(current_loan(loan)) != text) return "it would open as another loan";
  return exports_throw(loan, *read.loan);
}
}  // namespace

std::string saved_text_reopens(const std::string& text, const Loan& held) {
  try {
    return read_back(text, held);
  } catch (const std::exception& e) {
    return std::string("reading it back failed: ") + e.what();
  } catch (...) {
    return "reading it back failed";
  }
}
