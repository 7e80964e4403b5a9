/*
 * Carries option P from asking which installments to print through to the return to the main menu.
 * An entry is read by read_print_choice, and the resulting first and last pass unchanged through
 * the confirmation screen to print_installments. The printer's width and the final installment are
 * shared through the reports state, so printer setup has to come before the first heading is
 * printed.
 */
#include "reports/printed_schedule.h"

#include <string>

#include "engine/calculation.h"
#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "engine/state.h"
#include "platform/console.h"
#include "reports/report_heading.h"
#include "reports/state.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"

namespace {
void show_choice_screen() {
  set_viewport(11, 25);
  clear_viewport();
  title_bar(11, "--- Option \"P\"........Print the Mortgage on the lineprinter --- ");
  locate(14, 1);
  center_message("Lineprinter choices");
  locate(16, 1);
  const std::string lines[] = {
      "Depress [ESC] to return to the Menu, or                 ",
      "        press [ENTER] to print all" + number_text(reports.final_installment) + " " +
          schedule_terms(program_loan).payment_word + " payments.",
      "          You may type a [NUMBER] of payments to be printed.",
      "        To print a RANGE (e.g. 12 to 18), type [12,18].",
  };
  for (const std::string& line : lines) {
    tab_to(centered_column(line));
    print_line(line);
  }
  locate(21, 38);
  prompt_mark(">  ");
}

// The blank row below the prompt, where a refused entry says why.
constexpr int NOTE_ROW = 23;

// Asks until the entry names something printable. A refused entry is asked
// again without the bell, the reason standing below the prompt.
PrintChoice choose_what_to_print() {
  std::string refusal;
  for (;;) {
    // Set before the screen is drawn, because the [ENTER] line quotes it.
    reports.final_installment = reported_final_installment(program_loan);
    show_choice_screen();
    // Drawn after the choice screen, whose clearing of rows 11 to 25 would wipe it.
    if (!refusal.empty()) show_refusal_note(NOTE_ROW, refusal);
    const std::string entry = line_input({InputKind::number, 7}).entry_text;
    const ChoiceRead read = read_print_choice(program_loan, entry);
    if (read.refusal.empty()) return read.choice;
    refusal = read.refusal;
  }
}

// number_text leaves a blank in the sign's place, so 12 and 18 give " 12 to 18" and callers add no
// space before it.
std::string range_text(const PrintChoice& job) {
  return number_text(job.first) + " to" + number_text(job.last);
}

// The range shown is already cut to the final installment: 12,18 on a loan repaid at 15 reads 12
// to 15.
void confirm_and_set_up(const PrintChoice& job) {
  set_viewport(14, 25);
  clear_viewport();
  locate(14, 1);
  center_message("Request to print payments" + range_text(job) + " on lineprinter.");
  locate(16, 1);
  center_message("Check the Lineprinter and depress [ENTER] when ready ");
  prompt_mark();
  // Any key but ENTER is read and dropped.
  while (line_input({InputKind::one_key}).last_key != "\r") {
  }
  check_printer();
  printer_setup();
  // printer_setup returns with the viewport at rows 12 to 25.
  set_viewport(14, 25);
  clear_viewport();
  set_viewport(12, 25);
  locate(14, 1);
  center_message("Payments" + range_text(job) + " are being printed!");
  locate(16, 1);
  center_message("Depress [ESC] to abort print job!");
}
}  // namespace

void print_schedule() {
  require_loan_figures();
  const PrintChoice choice = choose_what_to_print();
  confirm_and_set_up(choice);
  print_installments(program_loan, choice);
  // Reached only by a finished job: ESC during printing enters the main menu from within
  // print_installments, with its own message.
  tell_where_printed(PRINTED_TO);
  enter_main_menu();
}
