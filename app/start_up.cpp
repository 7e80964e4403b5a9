#include "app/start_up.h"

#include "app/menu.h"
#include "app/start_screen.h"
#include "app/state.h"
#include "engine/operations.h"
#include "files/loan_file.h"
#include "platform/console.h"
#include "shell/dates.h"
#include "shell/numbers.h"
#include "shell/palette.h"
#include "shell/refusal_note.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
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

std::string first_payment_date_after(const std::string& date) {
  int month = static_cast<int>(text_value(date.substr(0, 2)));
  int day = static_cast<int>(text_value(date.substr(3, 2)));
  int year = static_cast<int>(text_value(date.substr(6, 4)));
  if (++month == 13) {
    month = 1;
    ++year;
  }
  if (day > month_length(month, year)) day = month_length(month, year);
  std::string year_text = std::to_string(year);
  if (year_text.size() < 4) year_text.insert(0, 4 - year_text.size(), '0');
  return two_digits(month) + "-" + two_digits(day) + "-" + year_text;
}

void load_start_values() {
  shell.blank_line = std::string(SCREEN_COLS, ' ');
  load_sample_loan();
  load_frequency_table();
  loan_terms.loan_date() = today();
  app.start_loan_date = loan_terms.loan_date();
  loan_terms.lender_name() = "Bramblewick Loans Inc.";
  loan_terms.first_payment_date() = first_payment_date_after(loan_terms.loan_date());
  app.start_first_payment_date = loan_terms.first_payment_date();
}

void load_loan_file_terms() {
  after_recorded_run = open_loan_file.path.empty() ? nullptr : save_loan_file;
  keep_run_record = !open_loan_file.path.empty();
  if (open_loan_file.path.empty()) return;
  if (!open_loan_file.saved) {
    keep_loan_as_unchanged();
    return;
  }
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    loan_terms.field(n).text = open_loan_file.saved->texts[static_cast<std::size_t>(n)];
  }
  app.loan_replay_pending = true;
}

void save_loan_file() {
  const std::string why = save_loan_if_changed();
  if (!why.empty()) hold_refusal_note("The loan file was not saved: " + why + ".");
}

void start_up() {
  set_colour(palette::normal);
  set_viewport(1, SCREEN_ROWS);
  clear_viewport();
  reset_program_state();
  terms_state.first_showing = true;
  build_title_lines();
  start_exit_screen();
  load_start_values();
  load_loan_file_terms();
  run_terms_screen();
}
