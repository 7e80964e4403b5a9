/*
 * Draws the main menu, reads one accepted letter and hands control to that option. Restarting, new
 * terms and ending are handled at once; the other letters first need a ready schedule and are
 * refused with a hint without one. Drawing also resets the choice, the report target and the
 * recalculation flag, so a new visit starts clean.
 */
#include "shell/menu.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/quick_scan.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "reports/printed_schedule.h"
#include "reports/schedule_display.h"
#include "reports/year_end.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/start_screen.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "terms/terms_screen.h"

namespace {
struct MenuEntry {
  std::string_view letter;
  std::string_view text;
};

// Listing stops after the line that contains "END"; X is accepted unlisted.
constexpr std::array<MenuEntry, 10> MENU_LIST{{
    {"I", ""},
    {"R", "RECALCULATE a range of payments"},
    {"B", "BALLOON, REDUCED and ZERO payments"},
    {"D", "DISPLAY the Mortgage on-screen"},
    {"P", "PRINT the Mortgage on LINEPRINTER"},
    {"Q", "QUICK-SCAN Payment Schedule"},
    {"S", "Display/Print Year-end Summaries"},
    {"", "Future use (Save/Load/DOS commands)"},
    {"E", "END the program --- exit to DOS"},
    {"X", ""},
}};

constexpr std::string_view MENU_LETTERS = "XQSRBDPIE";

struct OptionName {
  char letter;
  const char* name;
};
// Names just the letters that need a schedule; I, E and X are dispatched before that check and
// never refused.
constexpr std::array<OptionName, 6> OPTION_NAMES{{
    {'D', "DISPLAY"},
    {'P', "PRINT"},
    {'S', "SUMMARIZE"},
    {'Q', "QUICK-SCAN"},
    {'R', "RECALCULATE"},
    {'B', "BALLOON or ZERO payments"},
}};

void draw_menu() {
  // A count put aside is given back once: zero means nothing is waiting, so later visits leave
  // payment_count alone.
  if (shell.saved_installment_count != 0) {
    loan_terms.payment_count = static_cast<float>(shell.saved_installment_count);
    shell.saved_installment_count = 0;
  }
  // The payments field's letter order is in force only while that field is
  // edited; ESC from inside it lands here.
  frequency_table.use_stored_order();
  set_colour(7, 1);
  set_viewport(11, 25);
  clear_viewport();
  locate(11, 1);
  set_colour(7, 4);
  print_line(shell.blank_line);
  const std::string_view header =
      " --- Main Options ....... Press [ESC] anytime to return here! --- ";
  locate(11, centered_column(header));
  print_line(header);

  shell.report_target.clear();
  shell.menu_choice.clear();
  schedule.recalculated_since_menu = false;
  set_colour(7, 1);
  print_line("");

  for (const MenuEntry& entry : MENU_LIST) {
    const std::string text =
        entry.letter == "I" ? "INPUT terms of a NEW Mortgage" : std::string(entry.text);
    // Letter, dots and text fill 56 columns after three blanks, so every line is 59 wide and
    // centring lines them up. For D, 56 - 30 - 1 gives 25 dots. Letter and text must not exceed 56
    // together, or the negative count becomes a huge string length.
    const int dots = 56 - static_cast<int>(text.size()) - static_cast<int>(entry.letter.size());
    const std::string line = "   " + std::string(entry.letter) + std::string(dots, '.') + text;
    center_message(line);
    if (entry.letter == "I" && !schedule.schedule_ready) {
      // The cursor is put back after the marker, so the next entry prints where it would have
      // without it.
      const int row = cursor_row();
      const int col = cursor_col();
      locate(row, 5);
      set_colour(23, 1);
      print_text("First >");
      set_colour(7, 1);
      locate(row, col);
    }
    // The match is case-sensitive: "Year-end" does not stop the list, but a new text containing
    // "END" would.
    if (text.find("END") != std::string::npos) break;
  }
  print_line("");
  print_line("");
  center_message("Please select ");
  set_colour(23, 1);
  print_text(">");
  set_colour(7, 1);
}

// Asks again, without a message, until one of the nine letters comes; small letters count as
// capitals.
char read_choice() {
  for (;;) {
    line_input(1);
    shell.menu_choice = upper_case(last_key());
    if (shell.menu_choice.size() == 1 &&
        MENU_LETTERS.find(shell.menu_choice[0]) != std::string_view::npos) {
      return shell.menu_choice[0];
    }
  }
}

void refuse_option(char letter) {
  beep();
  set_colour(7, 4);
  const std::string refusal =
      std::string("  Selection \"") + letter + "\" (" + option_name(letter) + ") is invalid!  ";
  locate(14, centered_column(refusal));
  print_line(refusal);
  set_colour(7, 1);
  const std::string first = "FIRST: Use Option \"I\" to INPUT new Mortgage terms";
  locate(16, centered_column(first));
  print_text(first);
  wait_continue();
}

// The options that a later part of the program supplies are refused with the
// bell until they exist.
[[noreturn]] void option_unavailable() {
  beep();
  enter_main_menu();
}

[[noreturn]] void dispatch_schedule_option(char letter) {
  clear_viewport();
  locate(14, 1);
  if (!schedule.schedule_ready) {
    refuse_option(letter);
    enter_main_menu();
  }
  shell.summary_mode.clear();
  // The cases have no break, so an option must not return: if show_schedule did, the year-end
  // summaries would start next.
  switch (letter) {
    case 'Q':
      quick_scan();
    case 'P':
      shell.report_target = "P";
      print_schedule();
    case 'D':
      show_schedule();
    case 'S':
      show_year_end_summaries();
    // R and B arrive here once a schedule is ready.
    default:
      option_unavailable();
  }
  enter_main_menu();
}
}  // namespace

const char* option_name(char letter) {
  for (const auto& o : OPTION_NAMES) {
    if (o.letter == letter) return o.name;
  }
  // An empty text, not null, so that callers can join the result to a string.
  return "";
}

void main_menu() {
  draw_menu();
  const char choice = read_choice();
  switch (choice) {
    case 'X':
      restart_program();
    case 'I':
      // The start dates replace those of the previous loan before the terms screen opens.
      loan_terms.loan_date() = shell.start_loan_date;
      loan_terms.first_payment_date() = shell.start_first_payment_date;
      terms_screen();
    case 'E':
      start_exit_screen();
      end_program();
    default:
      dispatch_schedule_option(choice);
  }
}
