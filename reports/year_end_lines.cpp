#include <functional>
#include <vector>

#include "engine/loan.h"
#include "engine/schedule.h"
#include "reports/year_end.h"
#include "shell/money.h"

namespace {
// The year-end summaries go by calendar year, whatever the frequency: a
// year ends at the installment whose next one falls in a later year, in any
// month (a loan paid each June has a line a year, and no December).
bool ends_calendar_year(const Schedule& rows, int i) {
  return rows.row(i).due_year < rows.row(i + 1).due_year;
}
}  // namespace

void for_each_year_end_line(const Loan& loan, const std::function<void(const YearEndLine&)>& take) {
  for_each_year_end_line(loan, reported_final_installment(loan), take);
}

void for_each_year_end_line(const Loan& loan, int final_installment,
                            const std::function<void(const YearEndLine&)>& take) {
  const Schedule& rows = loan.schedule;
  YearEndLine y;
  // Installments summed since the last year line was closed.
  bool year_open = false;
  const auto close = [&](int k, bool calendar_year) {
    const Installment& r = rows.row(k);
    y.last = k;
    y.month = r.due_month;
    y.year = r.due_year;
    y.balance = round_cents(rows.row(0).balance - y.principal_to_date);
    y.ends_calendar_year = calendar_year;
    take(y);
    y.number += 1;
    y.sums = ReportSums{};
    year_open = false;
  };
  for (int i = 1; i <= final_installment; ++i) {
    const Installment& r = rows.row(i);
    y.sums.add(r);
    year_open = true;
    y.cost_to_date += r.cost;
    y.principal_to_date += r.principal_paid;
    if (ends_calendar_year(rows, i)) close(i, true);
  }
  // The final installment's year, unless its line was closed in the pass.
  // Its sums alone cannot tell: an interest-free year costs nothing.
  if (year_open) close(final_installment, false);
}

std::vector<YearEndLine> year_end_lines(const Loan& loan) {
  return year_end_lines(loan, reported_final_installment(loan));
}

std::vector<YearEndLine> year_end_lines(const Loan& loan, int final_installment) {
  std::vector<YearEndLine> lines;
  for_each_year_end_line(loan, final_installment,
                         [&](const YearEndLine& y) { lines.push_back(y); });
  return lines;
}
