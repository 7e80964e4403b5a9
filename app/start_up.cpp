/*
 * Takes the program from launch or restart to the terms screen, with either the sample loan or the
 * open loan file's loan in place. State is cleared first, then the start screen waits for ENTER,
 * and only then is an open file read again and its texts laid over the start values. Later saves
 * come back through save_loan_file, which is installed as the hook after_recorded_run. The outcome
 * of a save is kept in app.unsaved_change, where the exit screen finds it.
 */
#include "app/start_up.h"

#include "app/menu.h"
#include "app/start_screen.h"
#include "app/state.h"
#include "engine/operations.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "platform/console.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/palette.h"
#include "shell/refusal_note.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "terms/state.h"
#include "terms/terms_screen.h"

namespace {
void build_title_lines() {
  shell.title_lines = {
      "KESTRAM8  Mortgage Amortization Calculator",
      "Payments, interest and balances worked out to the cent",
      "for any mix of compounding and payment frequencies",
      "Schedules on screen or on 80 or 132 column paper",
      "Year-end summaries and a one-screen quick-scan",
      "Alternate, balloon, reduced and zero payments",
      "Press [ESC] at any prompt to return to the main menu",
  };
}
}  // namespace

// Cuts the fields out by position, so the separators are not checked, and a text under 6
// characters makes substr throw. 12-15-2027 gives 01-15-2028.
std::string first_payment_date_after(const std::string& date) {
  int month = static_cast<int>(text_value(date.substr(0, 2)));
  int day = static_cast<int>(text_value(date.substr(3, 2)));
  int year = static_cast<int>(text_value(date.substr(6, 4)));
  if (++month == 13) {
    month = 1;
    ++year;
  }
  // 01-31-2027 becomes 02-28-2027. This must follow the change of year, since February's length
  // depends on it.
  if (day > month_length(month, year)) day = month_length(month, year);
  std::string year_text = std::to_string(year);
  if (year_text.size() < 4) year_text.insert(0, 4 - year_text.size(), '0');
  return two_digits(month) + "-" + two_digits(day) + "-" + year_text;
}

// The sample loan goes in first, so that today's date and the lender set after it stand. The first
// payment date is worked out from the loan date, which must be set by then.
void load_start_values() {
  shell.blank_line = std::string(SCREEN_COLS, ' ');
  load_sample_loan(loan_terms);
  loan_terms.loan_date() = today();
  app.start_loan_date = loan_terms.loan_date();
  loan_terms.lender_name() = "Bramblewick Loans Inc.";
  loan_terms.first_payment_date() = first_payment_date_after(loan_terms.loan_date());
  app.start_first_payment_date = loan_terms.first_payment_date();
}

std::string loan_file_mark(const std::string& path) {
  constexpr std::size_t WIDTH = 13;
  // A blank either side of the name.
  constexpr std::size_t ROOM = WIDTH - 2;
  const std::size_t slash = path.rfind('/');
  std::string name;
  for (char c : path.substr(slash == std::string::npos ? 0 : slash + 1)) {
    const auto u = static_cast<unsigned char>(c);
    // One character of a name in UTF-8 is one cell, shown as "?" as any
    // other character the screen's character set may not have.
    if (u >= 0x80 && u < 0xC0) continue;
    name += u < 32 || u >= 127 ? '?' : c;
  }
  // With room for 11, "mortgage2027.json" becomes "mortgage20~".
  if (name.size() > ROOM) name = name.substr(0, ROOM - 1) + "~";
  // An odd blank goes to the right: "car.json" has 8 characters, so 2 blanks stand before it and 3
  // after.
  const std::size_t left = 1 + (ROOM - name.size()) / 2;
  return std::string(left, ' ') + name + std::string(WIDTH - left - name.size(), ' ');
}

void read_loan_file_again() {
  if (open_loan_file.path.empty()) return;
  // The result is held by value, so the resets below leave the reason intact for the note.
  const LoanFileRead refused = reopen_loan();
  // The read did the file's runs on the program's state: start-up goes on
  // from nothing all the same.
  reset_engine_state();
  reset_terms_state();
  const std::string& read_only = open_loan_file.file.read_only;
  // A refusal takes precedence, so at most one of the two notes is held.
  if (!refused.reason.empty()) {
    hold_refusal_note("The loan file was not read again: " +
                      (refused.field.empty() ? "" : refused.field + ": ") + refused.reason);
  } else if (!read_only.empty()) {
    hold_refusal_note("The loan file is opened read-only: " + read_only + ".");
  }
}

void keep_open_loan_file() {
  const bool kept = !open_loan_file.path.empty();
  // A null hook means that runs are not saved, so this has to be called again whenever a file is
  // gained.
  after_recorded_run = kept ? save_loan_file : nullptr;
  // The record of runs is kept with or without a file, so that a loan
  // reworked before it had one is saved whole when S gives it one.
  program_loan.keep_run_record = true;
  if (kept) terms_state.sample_mark = loan_file_mark(open_loan_file.path);
}

void load_loan_file_terms() {
  keep_open_loan_file();
  if (open_loan_file.path.empty()) return;
  if (!open_loan_file.saved) {
    keep_loan_as_unchanged();
    return;
  }
  // Fields count from 1 and texts uses the same index, so its entry 0 is not read. Only the texts
  // are copied here.
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    loan_terms.field(n).text = open_loan_file.saved->texts[static_cast<std::size_t>(n)];
  }
  app.loan_replay_pending = true;
}

void save_loan_file() {
  // Assigned on each save, so a later success empties the reason and the exit screen's warning
  // goes with it.
  app.unsaved_change = save_loan_if_changed();
  if (!app.unsaved_change.empty()) {
    hold_refusal_note("The loan file was not saved: " + app.unsaved_change + ".");
  }
}

// The order matters. The reset clears start_screen_shown, without which a restart would get the
// exit screen, and it precedes the title lines because they live in the shell's state.
// first_showing is set after read_loan_file_again, which may reset the terms state. The start
// values come before the file's terms, which overwrite them.
void start_up() {
  set_colour(palette::normal);
  set_viewport(1, SCREEN_ROWS);
  clear_viewport();
  reset_program_state();
  build_title_lines();
  start_exit_screen();
  read_loan_file_again();
  terms_state.first_showing = true;
  load_start_values();
  load_loan_file_terms();
  run_terms_screen();
}
