#include "engine/calculation.h"

#include <string>

#include "engine/installment.h"
#include "engine/quick_scan.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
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

// The blank row below the prompts, where a refusal says why.
constexpr int NOTE_ROW = 22;

std::string count_refusal(long all) {
  if (all == 1) return "Type 1, or press [ENTER]: the mortgage calls for 1 payment.";
  return "Type a number of payments from 1 to " + std::to_string(all) + ".";
}

// ENTER alone (or a count of exactly 0) calculates every installment. A
// count beyond the loan's, or one that rounds to no installment at all, is
// refused and asked again.
int ask_count_to_calculate() {
  const long all = whole_number(loan_terms.payment_count);
  for (bool refused = false;; refused = true) {
    show_count_prompt();
    if (refused) show_refusal_note(NOTE_ROW, count_refusal(all));
    const LineInput input = line_input({InputKind::number, 3, Navigation::ignored});
    const double typed = text_value(input.entry_text);
    if (typed == 0) return static_cast<int>(all);
    const long count = whole_number(typed);
    if (count >= 1 && count <= all) return static_cast<int>(count);
    beep();
  }
}

// A money figure as the prompts show it: two decimals, no leading blank.
std::string two_decimals(double x) {
  std::string text = money_text_two_decimals(number_text(x));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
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
  // The rows after the last one calculated hold no date of this schedule.
  schedule.dated_rows = count_to_calculate;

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
  std::string refusal;
  for (;;) {
    cost_text = money_text_two_decimals(cost_text);
    set_viewport(12, 25);
    set_colour(palette::normal);
    clear_viewport();
    center_on_row(14, "The first payment Interest cost is " + cost_text);
    center_on_row(16, "If " + cost_text + " is acceptable then depress [ENTER], or");
    center_on_row(18, "type the [CORRECTED INTEREST] cost below.");
    prompt_mark_at_row_20();
    if (!refusal.empty()) show_refusal_note(NOTE_ROW, refusal);
    const LineInput input = line_input({InputKind::number, 7, Navigation::ignored});
    clear_viewport();
    center_on_row(16, "Wait!");
    if (input.is_keep_signal()) return;
    const double corrected = text_value(input.entry_text);
    // A cost so low that installment 1 repays the whole loan would leave
    // nothing owed to charge installment 2 on: asked again. When installment
    // 1 is the last, the final payment settles whatever it leaves.
    const Installment& opening = schedule.row(0);
    const Installment& first = schedule.row(1);
    if (count_to_calculate > 1 && opening.balance - (first.amount - corrected) <= 0) {
      beep();
      refusal = "Type an interest cost above " + two_decimals(first.amount - opening.balance) +
                ": a lower one repays the loan at once.";
      continue;
    }
    refusal.clear();
    schedule.row(1).cost = corrected;
    cost_text = input.entry_text;
  }
}
