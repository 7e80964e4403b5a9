#include "engine/recalculate_range.h"

#include <string>
#include <string_view>

#include "engine/calculation.h"
#include "engine/operations.h"
#include "engine/quick_scan.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/loan_terms.h"

RangeState range_state;

void reset_range_state() {
  range_state = RangeState{};
}

bool alternate_accepted(const std::string& entry) {
  if (entry == "N" || entry == "0") return true;
  if (!entry.empty() && entry[0] >= '1' && entry[0] <= '9') return true;
  return text_value(entry) < 0;
}

namespace {
// The blinking mark at column 38 and the cursor two columns on.
void prompt_at_column_40(int row) {
  locate(row, 38);
  prompt_mark();
  locate(row, 40);
}

void show_option_screen() {
  set_viewport(11, 24);
  set_colour(palette::normal);
  clear_viewport();
  title_bar(11, "--- Option \"R\"........Recalculate a range of payments ---");
  const double a = text_value(loan_terms.payment_text);
  // The narrowest picture that holds the payment, the comma right after it.
  std::string_view picture = payment_picture(a);
  picture.remove_suffix(1);
  const std::string line = "Regular Payments are now " + std::string(picture) + ", repayable " +
                           loan_terms.payment_word + ".";
  locate(14, centered_column(line));
  print_text(format_picture(line, {a}));
  center_on_row(16,
                "Type an [ALTERNATE] " + loan_terms.payment_word + " amount, else [N/0] for none.");
  center_on_row(18, "Depress [ESC/ENTER] to return to the menu.");
}

// Asks until an alternate amount is accepted; ENTER alone leaves the option.
void ask_alternate_amount() {
  for (;;) {
    show_option_screen();
    prompt_at_column_40(20);
    const LineInput input = line_input(ALTERNATE_ENTRY);
    if (input.is_keep_signal()) enter_main_menu();
    const std::string entry = upper_case(input.entry_text);
    if (alternate_accepted(entry)) {
      range_state.alternate_amount = text_value(entry);
      range_state.alternate_text =
          money_text_two_decimals(number_text(range_state.alternate_amount));
      return;
    }
    beep();
  }
}

// ENTER alone starts at installment 1. A start outside 1 to the schedule's
// length is asked again; one after the installment that repaid the loan
// (nothing is owed before it to charge interest on) is refused with the
// bell. Either way a line below says which starts are taken.
void ask_start_installment() {
  std::string refusal;
  for (;;) {
    // Nothing of a refused number stays where the next one is typed.
    locate(18, 40);
    print_text("   ");
    prompt_at_column_40(18);
    if (!refusal.empty()) show_refusal_note(20, refusal);
    const LineInput input = line_input(START_ENTRY);
    const double start = input.is_keep_signal() ? 1 : text_value(input.entry_text);
    range_state.start_installment = start;
    const RunResult check = check_range_start(start);
    if (check.done()) return;
    refusal = check.reason;
    if (check.refusal == Refusal::start_after_repaid) beep();
  }
}
}  // namespace

void recalculate_range() {
  require_loan_figures();
  cap_schedule_length();
  ask_alternate_amount();

  set_viewport(12, 24);
  clear_viewport();
  center_on_row(14, "Depress [ENTER] to apply $" + range_state.alternate_text + " " +
                        loan_terms.payment_word + " from payment 1.");
  center_on_row(16, "Otherwise, type the starting payment number below.");
  ask_start_installment();
  clear_viewport();
  center_on_row(16, "Wait!");

  const RunResult run = apply_alternate_amount({range_state.alternate_amount,
                                                range_state.start_installment,
                                                {std::nullopt, confirm_first_cost}});
  if (run.refusal == Refusal::money_limit) stop_beyond_money_limit();
  quick_scan();
}
