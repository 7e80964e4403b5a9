#include "engine/installment.h"

#include <algorithm>
#include <string>

#include "engine/rates.h"
#include "engine/schedule.h"
#include "shell/dates.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

DueDateCursor due_date_cursor;

void read_date_cursor() {
  const std::string& d = loan_terms.first_payment_date();
  DueDateCursor& c = due_date_cursor;
  c.month = static_cast<std::int16_t>(whole_number(text_value(d.substr(0, 2))));
  c.day = static_cast<std::int16_t>(whole_number(text_value(d.size() > 3 ? d.substr(3, 2) : "")));
  c.year = static_cast<std::int16_t>(whole_number(text_value(d.size() > 6 ? d.substr(6, 4) : "")));
  c.target_day = c.day;
}

void charge_installment_cost(int k) {
  schedule.row(k).cost = period_cost(schedule.row(k - 1).balance);
}

void complete_installment(int k) {
  const Installment& previous = schedule.row(k - 1);
  Installment& r = schedule.row(k);
  r.cost_to_date = previous.cost_to_date + r.cost;
  r.principal_paid = r.amount - r.cost;
  r.principal_to_date = previous.principal_to_date + r.principal_paid;
  r.balance = previous.balance - r.principal_paid;
  step_due_date(k);
}

void compute_installment(int k) {
  charge_installment_cost(k);
  complete_installment(k);
}

namespace {
// A month shorter than the day aimed at gets its last day.
void fit_cursor_day() {
  DueDateCursor& c = due_date_cursor;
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
void advance_cursor() {
  DueDateCursor& c = due_date_cursor;
  const DueDateStep step = payment_frequency(loan_terms.payment_count_per_year).step;
  if (step.days > 0) {
    c.day = static_cast<std::int16_t>(c.day + step.days);
    const int length = month_length(c.month, c.year);
    if (c.day > length) {
      c.day = static_cast<std::int16_t>(c.day - length);
      if (++c.month > 12) {
        c.month = 1;
        ++c.year;
      }
    }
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

void step_due_date(int k) {
  fit_cursor_day();
  Installment& r = schedule.row(k);
  const DueDateCursor& c = due_date_cursor;
  r.due_month = c.month;
  r.due_day = c.day;
  r.due_year = c.year;
  if (k == schedule.dated_rows + 1) schedule.dated_rows = k;
  advance_cursor();
}

void cursor_from_row(int f) {
  const int dated = schedule.dated_rows;
  const int from = std::min(f, dated);
  if (from >= 1) {
    const Installment& r = schedule.row(from);
    due_date_cursor = DueDateCursor{r.due_month, r.due_day, r.due_year, r.due_day};
  } else {
    read_date_cursor();
  }
  for (int k = std::max(from, 1); k < f; ++k) {
    fit_cursor_day();
    advance_cursor();
  }
}

int compute_until_repaid(int first, int last, std::optional<double> amount,
                         const std::function<void()>& after_first_cost) {
  for (int k = first; k <= last; ++k) {
    Installment& r = schedule.row(k);
    if (amount) r.amount = *amount;
    charge_installment_cost(k);
    // Nothing is shown or confirmed of a cost that cannot be held.
    if (!within_money_limit(r.cost)) return 0;
    if (k == 1 && after_first_cost) after_first_cost();
    complete_installment(k);
    if (!installment_within_limit(r)) return 0;
    if (nothing_owed(r.balance)) return k;
  }
  return last + 1;
}
