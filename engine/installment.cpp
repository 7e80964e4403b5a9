/*
 * Builds the schedule row by row: each row takes its cost from the balance of the row before, then
 * its principal, totals and new balance, then the cursor's date. Row 0 must therefore hold the
 * opening balance, and rows must be computed in ascending order. The cursor must already stand on
 * the first row's date, through read_date_cursor or cursor_from_row; each completed row leaves it
 * one period ahead.
 */
#include "engine/installment.h"

#include <algorithm>
#include <string>

#include "engine/loan.h"
#include "engine/rate_change.h"
#include "engine/rates.h"
#include "engine/schedule.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

void read_date_cursor(Loan& loan) {
  const std::string& d = loan.terms.first_payment_date();
  DueDateCursor& c = loan.due_date_cursor;
  c.month = static_cast<std::int16_t>(whole_number(text_value(d.substr(0, 2))));
  // The size tests keep substr from throwing when the text ends before the day or the year.
  c.day = static_cast<std::int16_t>(whole_number(text_value(d.size() > 3 ? d.substr(3, 2) : "")));
  c.year = static_cast<std::int16_t>(whole_number(text_value(d.size() > 6 ? d.substr(6, 4) : "")));
  c.target_day = c.day;
}

// At the rate in force at installment k: the terms', or a rate change's.
void charge_installment_cost(Loan& loan, int k) {
  loan.schedule.row(k).cost =
      period_cost_at(periodic_rate_in_force(loan, k), loan.schedule.row(k - 1).balance);
}

// The cost must be final by now: with 1000 owed, an amount of 100 and a cost of 10 repay 90 and
// leave 910. A cost above the amount makes the balance grow.
void complete_installment(Loan& loan, int k) {
  const Installment& previous = loan.schedule.row(k - 1);
  Installment& r = loan.schedule.row(k);
  r.cost_to_date = previous.cost_to_date + r.cost;
  r.principal_paid = r.amount - r.cost;
  r.principal_to_date = previous.principal_to_date + r.principal_paid;
  r.balance = previous.balance - r.principal_paid;
  step_due_date(loan, k);
}

void compute_installment(Loan& loan, int k) {
  charge_installment_cost(loan, k);
  complete_installment(loan, k);
}

namespace {
// A month shorter than the day aimed at gets its last day.
void fit_cursor_day(DueDateCursor& c) {
  // Starting again from the target undoes an earlier shortening: aiming at 31, February gives 28
  // or 29 and March 31 again.
  c.day = c.target_day;
  if (c.day > 27) {
    if (c.month == 2) {
      const int february = is_leap_year(c.year) ? 29 : 28;
      if (c.day > february) c.day = static_cast<std::int16_t>(february);
    } else if (c.day > 30) {
      c.day = static_cast<std::int16_t>(days_in_month(c.month));
    }
  }
}

// One payment period on: days, or months (the day aimed at is kept).
void advance_cursor(Loan& loan) {
  DueDateCursor& c = loan.due_date_cursor;
  const DueDateStep step = payment_frequency(loan.terms.payment_count_per_year).step;
  if (step.days > 0) {
    c.day = static_cast<std::int16_t>(c.day + step.days);
    const int length = month_length(c.month, c.year);
    if (c.day > length) {
      // One month is carried at most: 25 January plus 14 days is day 39, less 31 is 8 February.
      c.day = static_cast<std::int16_t>(c.day - length);
      if (++c.month > 12) {
        c.month = 1;
        ++c.year;
      }
    }
    // Without this, fit_cursor_day would put the old day back.
    c.target_day = c.day;
  } else {
    c.month = static_cast<std::int16_t>(c.month + step.months);
    if (c.month > 12) {
      c.month = static_cast<std::int16_t>(c.month - 12);
      ++c.year;
    }
  }
}
}  // namespace

void step_due_date(Loan& loan, int k) {
  DueDateCursor& c = loan.due_date_cursor;
  fit_cursor_day(c);
  Installment& r = loan.schedule.row(k);
  r.due_month = c.month;
  r.due_day = c.day;
  r.due_year = c.year;
  if (k == loan.schedule.dated_rows + 1) loan.schedule.dated_rows = k;
  advance_cursor(loan);
}

void cursor_from_row(Loan& loan, int f) {
  const int dated = loan.schedule.dated_rows;
  const int from = std::min(f, dated);
  if (from >= 1) {
    const Installment& r = loan.schedule.row(from);
    loan.due_date_cursor = DueDateCursor{r.due_month, r.due_day, r.due_year, r.due_day};
  } else {
    read_date_cursor(loan);
  }
  // With 10 dated rows and f = 13, three steps from row 10's date reach row 13's; no row is
  // written.
  for (int k = std::max(from, 1); k < f; ++k) {
    fit_cursor_day(loan.due_date_cursor);
    advance_cursor(loan);
  }
}

int compute_until_repaid(Loan& loan, int first, int last, std::optional<double> amount,
                         const std::function<void()>& after_first_cost) {
  for (int k = first; k <= last; ++k) {
    Installment& r = loan.schedule.row(k);
    if (amount) r.amount = *amount;
    charge_installment_cost(loan, k);
    // Nothing is shown or confirmed of a cost that cannot be held.
    if (!within_money_limit(r.cost)) return 0;
    if (k == 1 && after_first_cost) after_first_cost();
    complete_installment(loan, k);
    // Tested before the payoff, so a row beyond the limit never counts as the one that repaid the
    // loan.
    if (!installment_within_limit(r)) return 0;
    if (nothing_owed(r.balance)) return k;
  }
  return last + 1;
}
