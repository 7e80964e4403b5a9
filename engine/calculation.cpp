#include "engine/calculation.h"

#include <string>

#include "engine/rates.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/dates.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"
#include "terms/fields.h"
#include "terms/loan_terms.h"

DueDateCursor due_date_cursor;
std::int16_t count_to_calculate = 0;

namespace {
void center_on_row(int row, const std::string& text) {
  locate(row, centered_column(text));
  print_text(text);
}

void prompt_mark_at_row_20() {
  locate(20, 38);
  set_colour(23, 1);
  print_text(">  ");
  set_colour(7, 1);
}

// ENTER alone (or a count of exactly 0) calculates every installment. A
// count beyond the loan's, or one that rounds to no installment at all, is
// refused and asked again.
int ask_count_to_calculate() {
  const long all = whole_number(loan_terms.payment_count);
  for (;;) {
    prompt_mark_at_row_20();
    line_input(-3);
    const double typed = text_value(entry_text());
    if (typed == 0) return static_cast<int>(all);
    const long count = whole_number(typed);
    if (count >= 1 && count <= all) return static_cast<int>(count);
    beep();
  }
}

void read_date_cursor() {
  const std::string& d = loan_terms.first_payment_date();
  DueDateCursor& c = due_date_cursor;
  c.month = static_cast<std::int16_t>(whole_number(text_value(d.substr(0, 2))));
  c.day = static_cast<std::int16_t>(whole_number(text_value(d.size() > 3 ? d.substr(3, 2) : "")));
  c.year = static_cast<std::int16_t>(whole_number(text_value(d.size() > 6 ? d.substr(6, 4) : "")));
  c.target_day = c.day;
}
}  // namespace

void calculate_schedule() {
  // Terms without value (no payment, no amount, a negative rate) are never
  // calculated; the schedule stays as it was.
  if (!loan_figures_valid()) {
    beep();
    return;
  }
  set_viewport(11, 24);
  set_colour(7, 1);
  clear_viewport();
  if (loan_terms.payment_count > MAX_INSTALLMENTS) loan_terms.payment_count = MAX_INSTALLMENTS;

  title_bar(11, "--- Now calculating a new or revised mortgage schedule ---");
  const std::string count_text = number_text(loan_terms.payment_count);
  center_on_row(14, "The mortgage calls for" + count_text + " " + loan_terms.payment_word +
                        " paymentsto be repaid.");
  center_on_row(16, "Depress [ENTER] to calculate all" + count_text + " payments,");
  center_on_row(18, "or type the [NUMBER of PAYMENTS] required below.");
  count_to_calculate = static_cast<std::int16_t>(ask_count_to_calculate());

  const Schedule kept = schedule;
  schedule.row(0).balance = text_value(loan_terms.loan_amount());
  read_date_cursor();
  // The installment that repays the loan is the last; nothing after it is
  // charged.
  const int repaid =
      compute_until_repaid(1, count_to_calculate, loan_terms.regular_payment, true, kept);
  if (repaid <= count_to_calculate) count_to_calculate = static_cast<std::int16_t>(repaid);

  const float kept_count = loan_terms.payment_count;
  loan_terms.payment_count = static_cast<float>(count_to_calculate);
  settle_final_payment();
  loan_terms.payment_count = kept_count;
  schedule.schedule_ready = true;
}

int compute_until_repaid(int first, int last, std::optional<double> amount, bool confirm,
                         const Schedule& kept) {
  for (int k = first; k <= last; ++k) {
    Installment& r = schedule.row(k);
    if (amount) r.amount = *amount;
    compute_installment(k, confirm);
    if (!installment_within_limit(r)) stop_beyond_money_limit(kept);
    if (r.balance <= 0) return k;
  }
  return last + 1;
}

void cursor_from_row(int f) {
  const Installment& r = schedule.row(f);
  due_date_cursor = DueDateCursor{r.due_month, r.due_day, r.due_year, r.due_day};
}

void stop_beyond_money_limit(const Schedule& kept) {
  schedule = kept;
  set_viewport(12, 24);
  set_colour(7, 1);
  clear_viewport();
  center_on_row(14, "The balance would grow too large to be held to the cent.");
  center_on_row(16, "The schedule is left as it was.");
  locate(18, 1);
  wait_continue();
  enter_main_menu();
}

void compute_installment(int k, bool confirm) {
  Installment& previous = schedule.row(k - 1);
  Installment& r = schedule.row(k);
  r.cost = period_cost(previous.balance);
  if (confirm && k == 1) confirm_first_cost();
  r.cost_to_date = previous.cost_to_date + r.cost;
  r.principal_paid = r.amount - r.cost;
  r.principal_to_date = previous.principal_to_date + r.principal_paid;
  r.balance = previous.balance - r.principal_paid;
  step_due_date(k);
}

void step_due_date(int k) {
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
  Installment& r = schedule.row(k);
  r.due_month = c.month;
  r.due_day = c.day;
  r.due_year = c.year;

  const double p = loan_terms.payment_count_per_year;
  if (p >= 26) {
    const int step = p == 52 ? 7 : (p == 365 ? 1 : 14);
    c.day = static_cast<std::int16_t>(c.day + step);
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
    const int step = p == 6 ? 2 : p == 4 ? 3 : p == 2 ? 6 : p == 1 ? 12 : 1;
    c.month = static_cast<std::int16_t>(c.month + step);
    if (c.month > 12) {
      c.month = static_cast<std::int16_t>(c.month - 12);
      ++c.year;
    }
  }
}

void confirm_first_cost() {
  std::string cost_text = number_text(schedule.row(1).cost);
  for (;;) {
    cost_text = money_text_two_decimals(cost_text);
    set_viewport(12, 25);
    set_colour(7, 1);
    clear_viewport();
    center_on_row(14, "The first payment Interest cost is " + cost_text);
    center_on_row(16, "If " + cost_text + " is acceptable then depress [ENTER], or");
    center_on_row(18, "type the [CORRECTED INTEREST] cost below.");
    prompt_mark_at_row_20();
    line_input(-7);
    clear_viewport();
    center_on_row(16, "Wait!");
    if (entry_is_keep_signal()) return;
    const double corrected = text_value(entry_text());
    // A cost so low that installment 1 repays the whole loan would leave
    // nothing owed to charge installment 2 on: asked again. When installment
    // 1 is the last, the final payment settles whatever it leaves.
    if (count_to_calculate > 1 &&
        schedule.row(0).balance - (schedule.row(1).amount - corrected) <= 0) {
      beep();
      continue;
    }
    schedule.row(1).cost = corrected;
    cost_text = entry_text();
  }
}
