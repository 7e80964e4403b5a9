#include "engine/rate_change_screen.h"

#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/operations.h"
#include "engine/quick_scan.h"
#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/field_rules.h"
#include "terms/loan_terms.h"

namespace {
// Each prompt's mark, and the rows below it that say why an entry was
// refused.
constexpr int PROMPT_ROW = 19;
constexpr int REFUSAL_ROW = 21;

// The rate's prompt takes what the terms' rate field takes; there is no
// other field for the navigation keys to move to.
LineRequest rate_entry() {
  LineRequest request = field_request(NOMINAL_RATE);
  request.navigation = Navigation::ignored;
  return request;
}

// A payment as the prompts show it: two decimals, no leading blank.
std::string payment_shown(double payment) {
  std::string text = money_text_two_decimals(number_text(payment));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

void show_prompts(std::string_view first, std::string_view second, std::string_view third = {}) {
  set_viewport(12, 25);
  set_colour(palette::normal);
  clear_viewport();
  center_on_row(14, first);
  center_on_row(16, second);
  if (!third.empty()) center_on_row(17, third);
}

// The entry at the blinking mark on the prompt row, |refusal| (why the last
// one was refused) below it.
LineInput entry_at_mark(const LineRequest& request, const std::string& refusal) {
  locate(PROMPT_ROW, 38);
  print_text(std::string(2 + static_cast<std::size_t>(request.length), ' '));
  locate(PROMPT_ROW, 38);
  prompt_mark();
  locate(PROMPT_ROW, 40);
  if (!refusal.empty()) show_refusal_note_on_two_rows(REFUSAL_ROW, refusal);
  return line_input(request);
}

// ENTER alone starts at installment 1; one the schedule cannot start a rate
// from (beyond the installment that repays the loan) is asked again.
int ask_rate_start() {
  show_prompts("Depress [ENTER] for a new interest rate from payment 1,",
               "or type the payment number from which the new rate applies.");
  std::string refusal;
  for (;;) {
    const LineInput input = entry_at_mark(RATE_START_ENTRY, refusal);
    const long start = input.is_keep_signal() ? 1 : whole_number(text_value(input.entry_text));
    const RunResult check = check_rate_start(program_loan, start);
    if (check.done()) return static_cast<int>(start);
    beep();
    refusal = check.reason;
  }
}

// The rate as the terms' rate field takes it; ENTER alone leaves for the
// menu with nothing changed.
std::string ask_new_rate(int start) {
  show_prompts("The NOMINAL Annual Rate at payment " + std::to_string(start) + " is " +
                   rate_text_in_force(program_loan, start) + " per-cent.",
               "Type the new Annual Interest Rate as per-cent (e.g. 11.875),",
               "or depress [ESC/ENTER] to return to the menu.");
  std::string refusal;
  for (;;) {
    const LineInput input = entry_at_mark(rate_entry(), refusal);
    if (input.is_keep_signal()) enter_main_menu();
    const RunResult check = check_new_rate(program_loan, start, input.entry_text);
    if (check.done()) return input.entry_text;
    beep();
    refusal = check.reason;
  }
}

// R (or ENTER) recasts the payment over the installments left, K keeps the
// one in force; a choice the change cannot take is asked again.
RateChange ask_payment(int start, const std::string& rate) {
  const double kept = payment_in_force(program_loan, start - 1);
  show_prompts("From payment " + std::to_string(start) + " at " + rate + " per-cent, the " +
                   payment_shown(kept) + " payments are",
               "[R] RECAST over the payments left (or depress [ENTER]),",
               "[K] KEPT as they are, until the loan is repaid.");
  std::string refusal;
  for (;;) {
    const std::string key = upper_case(entry_at_mark({InputKind::one_key}, refusal).last_key);
    if (key == "\r" || key == "R" || key == "K") {
      const RateChange change{start, rate, key != "K"};
      const RunResult check = check_rate_change(program_loan, change);
      if (check.done()) return change;
      refusal = check.reason;
    } else {
      refusal = "Press R to recast the payment or K to keep it; ESC returns to the menu.";
    }
    beep();
  }
}

// What the quick-scan says after the change: the regular payment from its
// start on, on a line of its own.
std::string payment_line(const RateInForce& made) {
  return "Regular Payments are now " + payment_shown(made.payment) + " from installment " +
         std::to_string(made.start) + ", at " + made.rate + "% (" +
         (made.recast ? "recast" : "kept") + ").";
}
}  // namespace

void change_rate() {
  require_loan_figures();
  cap_schedule_length(program_loan);
  set_viewport(11, 25);
  set_colour(palette::normal);
  clear_viewport();
  title_bar(11, "--- Option \"F\".......A new interest RATE from a payment on ---");
  const int start = ask_rate_start();
  const std::string rate = ask_new_rate(start);
  const RateChange change = ask_payment(start, rate);
  set_viewport(12, 24);
  clear_viewport();
  center_on_row(16, "Wait!");

  const RunResult run = program_run(apply_rate_change(program_loan, change));
  if (run.refusal == Refusal::money_limit) stop_beyond_money_limit();
  if (!run.done()) refuse_to_main_menu(run.reason);
  const RateInForce* made = rate_in_force(program_loan, change.start);
  std::vector<std::string> lines;
  if (made != nullptr) lines.push_back(payment_line(*made));
  quick_scan(lines, run.note);
}
