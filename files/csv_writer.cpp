/*
 * Writes a loan's schedule, year lines or summary as CSV text into an Output. Each header writer
 * is paired with a line writer, and the two must keep the same columns in the same order. The
 * caller keeps them in step: |with_loan| has to be true exactly when the |id| given for the lines
 * is not null, or the columns shift. The schedule is formatted straight into reserved room, the
 * other two exports field by field.
 */
#include "files/csv_writer.h"

#include <array>
#include <cstring>
#include <string_view>

#include "engine/schedule.h"
#include "files/export_columns.h"
#include "reports/year_end.h"

namespace {
// |leading| may name several columns already joined by commas, as the names go out as they stand,
// unquoted.
void csv_header(Output& out, bool with_loan, std::string_view leading,
                const std::array<const char*, 6>& amounts) {
  if (with_loan) out.text("loan,");
  out.text(leading);
  for (const char* name : amounts) {
    out.put(',');
    out.text(name);
  }
  out.text("\r\n");
}

void loan_column(Output& out, const std::string* id) {
  if (id == nullptr) return;
  out.csv_field(*id);
  out.put(',');
}
}  // namespace

void write_schedule_csv_header(Output& out, bool with_loan) {
  csv_header(out, with_loan, "installment,due_date", SCHEDULE_AMOUNTS);
}

void write_schedule_csv(Output& out, const Loan& loan, const std::string* id) {
  // The loan column's field, quoted once for all its lines.
  Output lead;
  loan_column(lead, id);
  // A view, so |lead| must stay alive and unwritten through the loop; without an id it is empty
  // and adds nothing to a line.
  const std::string_view column = lead.written();
  const int last = exported_final_installment(loan);
  for (int i = 1; i <= last; ++i) {
    const Installment& r = loan.schedule.row(i);
    // The installment, the date and six amounts of at most 26 characters.
    char* p = out.room(column.size() + 200);
    // Of the 200 bytes, six amounts with their commas take up to 162 and the line end 2, which
    // leaves 36 for the installment, its comma and the date. A further column has to fit in that
    // or raise the figure.
    std::memcpy(p, column.data(), column.size());
    p = write_digits(p + column.size(), static_cast<std::uint64_t>(i));
    *p++ = ',';
    p = Output::write_date(p, r.due_year, r.due_month, r.due_day);
    for (double x : schedule_amounts(r)) {
      *p++ = ',';
      p = write_amount(p, shown_amount(x));
    }
    *p++ = '\r';
    *p++ = '\n';
    out.done(p);
    out.flush_if_full();
  }
}

void write_year_end_csv_header(Output& out, bool with_loan) {
  csv_header(out, with_loan, "year", YEAR_END_AMOUNTS);
}

void write_year_end_csv(Output& out, const Loan& loan, const std::string* id) {
  // Stops at the same final installment as the schedule export, so both cover the same rows.
  for (const YearEndLine& y : year_end_lines(loan, exported_final_installment(loan))) {
    loan_column(out, id);
    out.whole(y.year);
    for (double x : year_end_amounts(y)) {
      out.put(',');
      out.amount(x);
    }
    out.end_line();
  }
}

void write_summary_csv_header(Output& out, bool with_loan) {
  if (with_loan) out.text("loan,");
  out.text(
      "regular_payment,installments,final_due_date,final_payment,total_paid,total_interest,"
      "plain_installments,plain_final_due_date,plain_final_payment,plain_total_paid,"
      "plain_total_interest,interest_saved,installments_saved,payoff_days_earlier\r\n");
}

void write_summary_csv(Output& out, const LoanSummary& s, const std::string* id) {
  loan_column(out, id);
  const auto figures = [&](const ScheduleSummary& x, bool payment) {
    if (payment) {
      out.amount(x.regular_payment);
      out.put(',');
    }
    out.whole(x.installments);
    out.put(',');
    out.date(x.final_year, x.final_month, x.final_day);
    for (ShownAmount a : {x.final_payment, x.total_paid, x.total_interest}) {
      out.put(',');
      out.amount(a);
    }
  };
  figures(s.schedule, true);
  // Eight columns follow the first six either way: five plain figures, without a regular payment,
  // and three differences, or eight commas.
  if (s.plain) {
    out.put(',');
    figures(*s.plain, false);
    out.put(',');
    out.amount(from_cents(interest_saved_cents(s)));
    out.put(',');
    out.whole(installments_saved(s));
    out.put(',');
    out.whole(payoff_days_earlier(s));
  } else {
    // Without reworks there is no plain schedule to set beside it.
    out.text(",,,,,,,,");
  }
  out.end_line();
}
