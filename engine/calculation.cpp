#include "engine/calculation.h"

#include <string>

#include "engine/operations.h"
#include "engine/quick_scan.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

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
  const std::string count_text = number_text(static_cast<float>(schedule_length(program_loan)));
  center_on_row(14, "The mortgage calls for" + count_text + " " + loan_terms.payment_word +
                        " paymentsto be repaid.");
  center_on_row(16, "Depress [ENTER] to calculate all" + count_text + " payments,");
  center_on_row(18, "or type the [NUMBER of PAYMENTS] required below.");
  // Terms beyond the table: the count above is the table's, and its last
  // installment pays the rest.
  const long terms_count = whole_number(loan_terms.payment_count);
  if (terms_count > MAX_INSTALLMENTS) {
    center_on_row(12, "The terms call for " + std::to_string(terms_count) +
                          " payments; a schedule holds " + std::to_string(MAX_INSTALLMENTS) +
                          ", the last a balloon.");
  }
  prompt_mark_at_row_20();
}

// The blank row below the prompts, where a refusal says why.
constexpr int NOTE_ROW = 22;

// ENTER alone (or a count of exactly 0) calculates every installment. A
// count beyond the schedule's length, or one that rounds to no installment
// at all, is refused and asked again.
int ask_count_to_calculate() {
  const long all = schedule_length(program_loan);
  std::string refusal;
  for (;;) {
    show_count_prompt();
    if (!refusal.empty()) show_refusal_note(NOTE_ROW, refusal);
    const LineInput input = line_input({InputKind::number, 3, Navigation::ignored});
    const double typed = text_value(input.entry_text);
    if (typed == 0) return static_cast<int>(all);
    const long count = whole_number(typed);
    const RunResult check = check_count(program_loan, count);
    if (check.done()) return static_cast<int>(count);
    refusal = check.reason;
    beep();
  }
}
}  // namespace

void calculate_schedule() {
  // Terms without value (no payment, no amount, a negative rate) are never
  // calculated; the schedule stays as it was.
  if (!loan_figures_valid(loan_terms)) {
    beep();
    return;
  }
  set_viewport(11, 24);
  set_colour(palette::normal);
  clear_viewport();
  start_from_terms_count(program_loan);

  title_bar(11, "--- Now calculating a new or revised mortgage schedule ---");
  const int count = ask_count_to_calculate();
  const long kept_length = schedule_length(program_loan);
  const RunResult run = program_run(
      calculate_installments(program_loan, {count, {std::nullopt, confirm_first_cost}}));
  if (run.refusal == Refusal::money_limit) stop_beyond_money_limit();
  // The count calculated is the schedule's length when the quick-scan shows
  // it. A run whose quick-scan is held back (by option B) gives the schedule
  // back the length it had, as the single count of the terms and the
  // schedule always did: R, B and the printouts then work to the terms'
  // count, over rows this run did not reach.
  if (schedule.quick_scan_suppressed) {
    set_schedule_length(program_loan, kept_length);
    // The record keeps the length given back, for the run done again.
    std::vector<RecordedRun>& runs = program_loan.recorded_runs;
    if (run.done() && !runs.empty()) runs.back().length = kept_length;
    return;
  }
  quick_scan();
}

void stop_beyond_money_limit() {
  set_viewport(12, 24);
  set_colour(palette::normal);
  clear_viewport();
  center_on_row(14, "The balance would grow too large to be held to the cent.");
  center_on_row(16, "The schedule is left as it was.");
  locate(18, 1);
  wait_continue();
  enter_main_menu();
}

void require_loan_figures() {
  if (!loan_figures_valid(loan_terms)) refuse_to_main_menu(loan_figures_refusal(loan_terms));
}

void confirm_first_cost(Loan& loan) {
  std::string cost_text = number_text(loan.schedule.row(1).cost);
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
    const LineInput input = line_input(FIRST_COST_ENTRY);
    clear_viewport();
    center_on_row(16, "Wait!");
    if (input.is_keep_signal()) return;
    const double corrected = text_value(input.entry_text);
    // A cost so low that installment 1 repays the whole loan is asked again.
    const RunResult correction = correct_first_cost(loan, corrected);
    if (!correction.done()) {
      beep();
      refusal = correction.reason;
      continue;
    }
    refusal.clear();
    cost_text = input.entry_text;
  }
}
