#include "engine/calculation.h"

#include <string>

#include "engine/installment.h"
#include "engine/quick_scan.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

std::int16_t count_to_calculate = 0;

namespace {
void prompt_mark_at_row_20() {
  locate(20, 38);
  prompt_mark(">  ");
}

// The count prompt below the title bar, drawn afresh for every entry so that
// nothing of a refused count is left where the next is typed.
void show_count_prompt() {
  set_viewport(12, 24);
  set_colour(palette::normal);
  clear_viewport();
  const std::string count_text = number_text(loan_terms.payment_count);
  center_on_row(14, "The mortgage calls for" + count_text + " " + loan_terms.payment_word +
                        " paymentsto be repaid.");
  center_on_row(16, "Depress [ENTER] to calculate all" + count_text + " payments,");
  center_on_row(18, "or type the [NUMBER of PAYMENTS] required below.");
  prompt_mark_at_row_20();
}

// ENTER alone (or a count of exactly 0) calculates every installment. A
// count beyond the loan's, or one that rounds to no installment at all, is
// refused and asked again.
int ask_count_to_calculate() {
  const long all = whole_number(loan_terms.payment_count);
  for (;;) {
    show_count_prompt();
    line_input(-3);
    const double typed = text_value(entry_text());
    if (typed == 0) return static_cast<int>(all);
    const long count = whole_number(typed);
    if (count >= 1 && count <= all) return static_cast<int>(count);
    beep();
  }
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
  set_colour(palette::normal);
  clear_viewport();
  cap_payment_count();

  title_bar(11, "--- Now calculating a new or revised mortgage schedule ---");
  count_to_calculate = static_cast<std::int16_t>(ask_count_to_calculate());

  const Schedule kept = schedule;
  schedule.row(0).balance = text_value(loan_terms.loan_amount());
  read_date_cursor();
  // The installment that repays the loan is the last; nothing after it is
  // charged.
  const int repaid =
      recalculate_until_repaid(1, count_to_calculate, loan_terms.regular_payment, true, kept);
  if (repaid <= count_to_calculate) count_to_calculate = static_cast<std::int16_t>(repaid);

  const float kept_count = loan_terms.payment_count;
  loan_terms.payment_count = static_cast<float>(count_to_calculate);
  settle_final_payment();
  quick_scan_unless_suppressed();
  loan_terms.payment_count = kept_count;
  schedule.schedule_ready = true;
}

int recalculate_until_repaid(int first, int last, std::optional<double> amount, bool confirm,
                             const Schedule& kept) {
  const int k = compute_until_repaid(first, last, amount, confirm ? confirm_first_cost : nullptr);
  if (k == 0) stop_beyond_money_limit(kept);
  return k;
}

void stop_beyond_money_limit(const Schedule& kept) {
  schedule = kept;
  set_viewport(12, 24);
  set_colour(palette::normal);
  clear_viewport();
  center_on_row(14, "The balance would grow too large to be held to the cent.");
  center_on_row(16, "The schedule is left as it was.");
  locate(18, 1);
  wait_continue();
  enter_main_menu();
}

void confirm_first_cost() {
  std::string cost_text = number_text(schedule.row(1).cost);
  for (;;) {
    cost_text = money_text_two_decimals(cost_text);
    set_viewport(12, 25);
    set_colour(palette::normal);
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
