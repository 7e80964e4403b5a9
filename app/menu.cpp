#include "app/menu.h"

#include <array>
#include <string>
#include <string_view>

#include "app/files_and_rates.h"
#include "app/start_screen.h"
#include "app/start_up.h"
#include "app/state.h"
#include "engine/balloon_payments.h"
#include "engine/calculation.h"
#include "engine/quick_scan.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "platform/console.h"
#include "reports/printed_schedule.h"
#include "reports/schedule_display.h"
#include "reports/year_end.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "terms/terms_screen.h"

namespace {
// The dates worked out at start-up go back into the terms; with a loan file
// saved, the dates it holds now.
void input_new_terms() {
  const TermsTexts* file = open_loan_file.saved ? &open_loan_file.saved->texts : nullptr;
  loan_terms.loan_date() = file ? (*file)[LOAN_DATE] : app.start_loan_date;
  loan_terms.first_payment_date() =
      file ? (*file)[FIRST_PAYMENT_DATE] : app.start_first_payment_date;
  run_terms_screen();
}

[[noreturn]] void end_from_menu() {
  // Once the start screen has been shown, this call ends the program itself; end_program() covers
  // a first showing, which returns after ENTER.
  start_exit_screen();
  end_program();
}

struct MenuOption {
  // The letter typed; a line without one is listed only.
  char letter;
  // The line listed for it; empty for a letter accepted unlisted.
  std::string_view text;
  // What the refusal calls it, for an option refused without a schedule.
  std::string_view name;
  // Refused until a schedule has been calculated.
  bool needs_schedule;
  void (*run)();
};

// The one table of the menu: its lines in order, what each letter runs, and
// what the refusal calls it. Listing stops after the line that contains
// "END"; X is accepted unlisted.
constexpr std::array<MenuOption, 10> MENU_OPTIONS{{
    {'I', "INPUT terms of a NEW Mortgage", "", false, input_new_terms},
    {'R', "RECALCULATE a range of payments", "RECALCULATE", true, recalculate_range},
    {'B', "BALLOON, REDUCED and ZERO payments", "BALLOON or ZERO payments", true, balloon_payments},
    {'D', "DISPLAY the Mortgage on-screen", "DISPLAY", true, show_schedule},
    {'P', "PRINT the Mortgage on LINEPRINTER", "PRINT", true, print_schedule},
    {'Q', "QUICK-SCAN Payment Schedule", "QUICK-SCAN", true, quick_scan},
    {'S', "Display/Print Year-end Summaries", "SUMMARIZE", true, show_year_end_summaries},
    // Its V refuses without a schedule by itself; S and O need none.
    {'F', "FILES and RATE changes", "", false, files_and_rates},
    {'E', "END the program --- exit to DOS", "", false, end_from_menu},
    {'X', "", "", false, restart_program},
}};

void draw_menu() {
  set_colour(palette::normal);
  set_viewport(11, 25);
  clear_viewport();
  locate(11, 1);
  set_colour(palette::bar);
  print_line(shell.blank_line);
  const std::string_view header =
      " --- Main Options ....... Press [ESC] anytime to return here! --- ";
  locate(11, centered_column(header));
  print_line(header);

  app.menu_choice.clear();
  schedule.recalculated_since_menu = false;
  set_colour(palette::normal);
  print_line("");

  for (const MenuOption& option : MENU_OPTIONS) {
    const std::string letter = option.letter != 0 ? std::string(1, option.letter) : "";
    const std::string_view text = option.text;
    const int dots = 56 - static_cast<int>(text.size()) - static_cast<int>(letter.size());
    const std::string line = "   " + letter + std::string(dots, '.') + std::string(text);
    center_message(line);
    if (option.letter == 'I' && !schedule.schedule_ready) {
      const int row = cursor_row();
      const int col = cursor_col();
      locate(row, 5);
      prompt_mark("First >");
      locate(row, col);
    }
    if (text.find("END") != std::string_view::npos) break;
  }
  print_line("");
  print_line("");
  center_message("Please select ");
  prompt_mark();
  // What the option just left has to tell, and why it refused, on the blank
  // row below the list.
  show_held_menu_line(22);
  show_held_refusal_note(22);
}

const MenuOption* menu_option(const std::string& choice) {
  if (choice.size() != 1) return nullptr;
  for (const MenuOption& option : MENU_OPTIONS) {
    if (option.letter != 0 && option.letter == choice[0]) return &option;
  }
  return nullptr;
}

const MenuOption& read_choice() {
  for (;;) {
    app.menu_choice = upper_case(line_input({InputKind::one_key}).last_key);
    if (const MenuOption* option = menu_option(app.menu_choice)) return *option;
  }
}

void run_schedule_option(const MenuOption& option) {
  clear_viewport();
  locate(14, 1);
  if (!schedule.schedule_ready) refuse_without_schedule(option.letter, option.name);
  option.run();
}
}  // namespace

void refuse_without_schedule(char letter, std::string_view name) {
  beep();
  set_colour(palette::bar);
  const std::string refusal =
      std::string("  Selection \"") + letter + "\" (" + std::string(name) + ") is invalid!  ";
  locate(14, centered_column(refusal));
  print_line(refusal);
  set_colour(palette::normal);
  const std::string first = "FIRST: Use Option \"I\" to INPUT new Mortgage terms";
  center_on_row(16, first);
  wait_continue();
  enter_main_menu();
}

void run_terms_screen() {
  if (terms_screen() == TermsRequest::calculate) calculate_schedule();
  enter_main_menu();
}

void main_menu() {
  if (app.loan_replay_pending) {
    app.loan_replay_pending = false;
    load_loan(program_loan, *open_loan_file.saved);
  }
  // Every change (the terms left, a run, a rework) comes back here.
  save_loan_file();
  draw_menu();
  const MenuOption& option = read_choice();
  if (option.needs_schedule) {
    run_schedule_option(option);
  } else {
    option.run();
  }
  enter_main_menu();
}
