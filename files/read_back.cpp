#include "files/read_back.h"

#include <array>
#include <exception>
#include <optional>

#include "engine/held_loan.h"
#include "engine/schedule.h"
#include "files/exports.h"
#include "files/loan_file.h"
#include "files/output.h"
#include "platform/console.h"
#include "reports/state.h"

namespace {
// The schedule as the program holds it, every row and its flags.
struct HeldSchedule {
  std::array<Installment, SCHEDULE_ROWS> rows;
  long length = 0;
  int dated_rows = 0;
  bool ready = false;
  // What the reports print of the terms the rows were made from.
  long terms_count = 0;
  std::optional<TermsTexts> made_from;
};

HeldSchedule held_schedule() {
  return {schedule.rows,           schedule_length(),    schedule.dated_rows,
          schedule.schedule_ready, schedule.terms_count, schedule.made_from};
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
  for (std::size_t k = 0; k < held.rows.size(); ++k) {
    if (!same_bits(held.rows[k], read.rows[k])) {
      return "it would open with installment " + std::to_string(k) + " changed";
    }
  }
  return {};
}

// The program's reports' state, kept while the print jobs use their own.
class HeldReports {
 public:
  HeldReports() : kept_(reports) {}
  ~HeldReports() { reports = kept_; }
  HeldReports(const HeldReports&) = delete;
  HeldReports& operator=(const HeldReports&) = delete;

 private:
  ReportsState kept_;
};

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
  }
  return "an export";
}

// The print jobs are dated; any date serves, as only a throw counts here.
constexpr const char* JOB_DATE = "01-01-2000";

std::string exports_throw(const LoanFile& loan) {
  const LoanFileRead ready = ready_loan({loan, {}, {}});
  // A loan that cannot be made ready is refused by every export, with its
  // reason: that is no fault.
  if (!ready.loan) return {};
  for (const ExportRequest& request : EXPORTS) {
    // Each export starts from the loan as made ready.
    const HeldLoan made_ready;
    try {
      Output out;
      export_loan(out, request, loan, JOB_DATE);
    } catch (const std::exception& e) {
      return std::string(export_name(request)) + " would fail: " + e.what();
    } catch (...) {
      return std::string(export_name(request)) + " would fail";
    }
  }
  return {};
}

std::string read_back(const std::string& text, const HeldSchedule& held) {
  const LoanFileRead read = read_loan_file_text(text);
  if (!read.loan) {
    return "it would not open again (" + (read.field.empty() ? "" : read.field + ": ") +
           read.reason + ")";
  }
  if (std::string why = schedule_difference(held, held_schedule()); !why.empty()) return why;
  if (loan_file_text(current_loan()) != text) return "it would open as another loan";
  return exports_throw(*read.loan);
}
}  // namespace

std::string saved_text_reopens(const std::string& text) {
  const HeldSchedule held = held_schedule();
  const HeldLoan program_loan;
  after_recorded_run = nullptr;  // an export's calculation is no change to save
  const HeldReports program_reports;
  Backend* const program_backend = installed_backend();
  std::string why;
  try {
    why = read_back(text, held);
  } catch (const std::exception& e) {
    why = std::string("reading it back failed: ") + e.what();
  } catch (...) {
    why = "reading it back failed";
  }
  reinstall_backend(program_backend);
  return why;
}
