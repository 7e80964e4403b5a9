#include "engine/balloon_payments.h"

#include <algorithm>
#include <string>

#include "engine/calculation.h"
#include "engine/operations.h"
#include "engine/quick_scan.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"

BalloonState balloon_state;

void reset_balloon_state() {
  balloon_state = BalloonState{};
}

namespace {
// The bar below the list is the screen's only message row.
constexpr int MESSAGE_BAR_ROW = 23;

// The installment that repays the loan; the one after the schedule's last
// when none does. Terms changed since the calculation may ask for no
// payments at all (a negative term): then installment 1, never a row before
// the table.
int final_installment_or_after() {
  const int last = static_cast<int>(schedule_length());
  return schedule.repaid_at(last).value_or(std::max(last, 0) + 1);
}

// Where entry e (1 to 40) stands: four blocks of ten, side by side.
struct EntryPlace {
  int row;
  int installment_col;
  int amount_col;
};

EntryPlace entry_place(int e) {
  const int block = e <= 10 ? 0 : e <= 20 ? 1 : e <= 30 ? 2 : 3;
  return {12 + e - 10 * block, 5 + 18 * block, 10 + 18 * block};
}

// Rows 11, 12, 23, 24 and 25 around the list of entries.
void show_frame() {
  set_viewport(11, 25);
  title_bar(11, "--- Option \"B\".....Balloon, Reduced and Zero payments ---");
  title_bar(MESSAGE_BAR_ROW, "Press [ENTER] alone at \"Inst.\" to end input");
  show_row_at_bottom(final_installment_or_after(), "Final Payment");
  locate(12, 1);
  const char* const heading = "    \\   \\  \\     \\";
  print_text(format_picture(
      std::string(heading) + heading + heading + heading,
      {"Inst.", " Amount", "Inst.", " Amount", "Inst.", " Amount", "Inst.", " Amount"}));
}

// Leaving with ENTER alone: the quick-scan when anything was recalculated,
// which lets later calculation runs show theirs again. A |note| says why the
// option ended on the screen that follows.
[[noreturn]] void end_balloon_payments(std::string_view note = {}) {
  if (schedule.recalculated_since_menu) {
    schedule.quick_scan_suppressed = false;
    quick_scan(note);
  }
  hold_refusal_note(note);
  enter_main_menu();
}

// The installment of the entry; a number outside the schedule is refused
// with the bell and asked again at the same place, the bar saying why.
int ask_installment(const EntryPlace& at) {
  for (;;) {
    locate(at.row, at.installment_col);
    prompt_mark(">   ");
    locate(at.row, at.installment_col + 1);
    const LineInput input = line_input({InputKind::number, 3, Navigation::ignored});
    const long n = whole_number(text_value(input.entry_text));
    if (n == 0) end_balloon_payments();
    const RunResult check = check_balloon_installment(n);
    if (check.done()) return static_cast<int>(n);
    beep();
    show_refusal_bar(MESSAGE_BAR_ROW,
                     "There is no installment " + std::to_string(n) + ". " + check.reason);
  }
}

// A or T, upper-cased; every other key is ignored.
char ask_add_or_total() {
  balloon_state.amount_text = money_text_two_decimals(number_text(balloon_state.amount));
  const std::string& text = balloon_state.amount_text;
  paint_bar(MESSAGE_BAR_ROW, palette::bar);
  center_on_row(MESSAGE_BAR_ROW, "Depress [A] to add $" + text + ", or [T] to make $" + text +
                                     " the total paid here.");
  set_colour(palette::normal);
  for (;;) {
    const std::string key = upper_case(line_input({InputKind::one_key}).last_key);
    if (key == "A" || key == "T") return key[0];
  }
}

// One entry: the installment, its amount, A or T, and the recalculation.
void balloon_entry() {
  const EntryPlace at = entry_place(balloon_state.entry_count);
  const int n = ask_installment(at);
  locate(at.row, at.installment_col);
  set_colour(palette::normal);
  print_text(format_picture("### ", {n}));
  show_row_at_bottom(n, "Instal./Date ");

  set_viewport(10, 25);
  locate(at.row, at.amount_col + 2);
  prompt_mark();
  locate(at.row, at.amount_col + 3);
  const LineInput input = line_input(BALLOON_AMOUNT_ENTRY);
  balloon_state.amount = round_cents(text_value(input.entry_text));
  char choice = 'T';
  if (input.entry_text != "0") {
    // Nothing to pay (ENTER alone, 0.00, 0.001) abandons the entry.
    if (balloon_state.amount == 0) enter_main_menu();
    choice = ask_add_or_total();
  }

  // The typed text may run past the picture: its area is blanked first.
  locate(at.row, at.amount_col);
  print_text(std::string(12, ' '));
  locate(at.row, at.amount_col);
  print_text(format_picture("######.##", {balloon_state.amount}));
  ++balloon_state.entry_count;
  paint_bar(MESSAGE_BAR_ROW, palette::normal);
  center_on_row(MESSAGE_BAR_ROW, "Wait!");

  const RunResult run = apply_balloon_entry({n, balloon_state.amount, choice == 'T'});
  if (run.refusal == Refusal::money_limit) stop_beyond_money_limit();
}
}  // namespace

void balloon_payments() {
  require_loan_figures();
  set_colour(palette::normal);
  clear_viewport();
  cap_schedule_length();
  balloon_state.entry_count = 1;
  // The recalculations below stay on this screen.
  schedule.quick_scan_suppressed = true;
  for (;;) {
    show_frame();
    // The list holds 40 entries: a 41st is refused, and the option ends as
    // ENTER alone would.
    if (balloon_state.entry_count > MAX_BALLOON_ENTRIES) {
      beep();
      end_balloon_payments("Option B takes 40 entries at a time: choose B again for more.");
    }
    balloon_entry();
  }
}

void show_row_at_bottom(int k, std::string_view heading) {
  set_colour(palette::value);
  clear_bottom_rows();
  print_text(std::string(heading) +
             "   Amount      Cost------>Total   Principal------>Total     Balance");
  locate(25, 1);
  print_within_row(installment_row_text(k));
  set_colour(palette::normal);
}
