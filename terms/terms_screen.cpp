#include "terms/terms_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"
#include "terms/fields.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "terms/summary.h"

TermsScreenState terms_state;

void show_terms_fields() {
  set_viewport(1, 25);
  paint_bar(1, palette::bar);
  locate(1, centered_column(shell.title_lines[0]));
  print_line(shell.title_lines[0]);
  set_colour(palette::normal);
  terms_state.summary_pending = true;
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    const TermsField& f = loan_terms.field(n);
    locate(n + 1, 1);
    set_colour(palette::label);
    const int dots = 30 - static_cast<int>(f.label.size());
    print_text("  " + std::string(f.label) + std::string(dots > 0 ? dots : 0, '.'));
    set_colour(palette::value);
    const int blanks = 47 - static_cast<int>(f.text.size());
    print_text(" " + f.text + std::string(blanks > 0 ? blanks : 0, ' '));
  }
  if (!terms_state.sample_flag) show_loan_mark();
  set_colour(palette::normal);
}

void show_loan_mark() {
  set_viewport(1, 25);
  locate(5, 50);
  set_colour(palette::bar);
  print_text(terms_state.sample_mark);
  set_colour(palette::normal);
  terms_state.sample_flag = true;
}

namespace {
constexpr int VALUE_COLUMN = 34;
constexpr int BOX_LEFT = 45;

// Rows 1 to 10 are drawn with the whole screen as the region; the prompts
// below them set their own.
void at_field_row(int row, int col, ColourPair colour) {
  set_viewport(1, 25);
  locate(row, col);
  set_colour(colour);
}

void enter_hint_bar() {
  paint_bar(24, palette::bar);
  locate(24, 16);
  print_text(" Depress  ENTER  after typing to make the change.");
  locate(24, 25);
  set_colour(palette::entry);
  print_text(" ENTER ");
  set_colour(palette::normal);
}

void help_bar() {
  const std::string help = std::string("Navigate using [") + char(24) + "] [" + char(25) +
                           "] [HOME] [ENTER], [END] to start Calculation";
  title_bar(25, help);
}

bool under_summary_box(int n) {
  return n >= TERM_YEARS && n <= LOAN_DATE;
}

// The longest text field n can hold: what line input admits, and for the
// amount the ".00" a whole amount gains.
int longest_text(int n) {
  const int typed = field_request(n).length;
  return n == LOAN_AMOUNT ? typed + 3 : typed;
}

// The settled text in the value cell, with blanks over every column that an
// earlier text of the field can have reached, so that nothing of it stays.
// On the rows under the summary box they stop short of it: the box is drawn
// again right after.
void redisplay_field(int n) {
  const std::string& text = loan_terms.field(n).text;
  at_field_row(n + 1, VALUE_COLUMN, palette::value);
  const int end = static_cast<int>(text.size()) + VALUE_COLUMN - 1;
  int last = BOX_LEFT - 1;
  if (n == BORROWER_NAMES || n == LENDER_NAME) {
    last = 78;
  } else if (n == FIRST_PAYMENT_DATE) {
    last = end + 10;
  } else if (!under_summary_box(n)) {
    last = std::max(last, longest_text(n) + VALUE_COLUMN - 1);
  }
  const int blanks = last - end;
  print_text(text + std::string(blanks > 0 ? blanks : 0, ' '));
}

// The field's text highlighted for editing.
void highlight_field(int n) {
  at_field_row(n + 1, VALUE_COLUMN, palette::entry);
  print_text(loan_terms.field(n).text);
}

// Reads field n until its text is settled, and gives the navigation request
// of the entry that settled it; nothing when a wrong date asks for the field
// to start again, |refusal| then holding its reason. A refusal that sent the
// walk back here gives its reason, shown once the field is asked again.
std::optional<nav::Request> edit_field(int n, std::string& refusal) {
  const int row = n + 1;
  const TermsField& field = loan_terms.field(n);
  highlight_field(n);
  field_prompt(n);
  if (n != COMPOUNDS_PER_YEAR && n != PAYMENTS_PER_YEAR) enter_hint_bar();
  help_bar();
  for (;;) {
    at_field_row(row, 33, palette::normal);
    prompt_mark();
    terms_state.previous_text = field.text;
    if (terms_state.summary_pending) {
      show_current_terms();
      terms_state.summary_pending = false;
    }
    at_field_row(row, VALUE_COLUMN, palette::normal);
    if (!refusal.empty()) show_refusal_note(TERMS_REFUSAL_ROW, refusal);
    const LineInput input = line_input(field_request(n));
    at_field_row(row, 33, palette::value);
    print_text(" ");
    const FieldResult result = accept_field(n, input);
    switch (result.outcome) {
      case FieldOutcome::refused:
        // The field keeps its text: show it again as it was before the
        // entry, so that nothing refused looks taken.
        redisplay_field(n);
        highlight_field(n);
        refusal = result.reason;
        continue;
      case FieldOutcome::wrong_date:
        refusal = result.reason;
        return std::nullopt;
      case FieldOutcome::settled:
        return input.nav_request;
    }
  }
}

TermsRequest field_loop() {
  int& n = terms_state.current_field;
  n = 1;
  std::string refusal;
  for (;;) {
    const std::optional<nav::Request> settled = edit_field(n, refusal);
    if (!settled) continue;
    refusal.clear();
    redisplay_field(n);
    show_current_terms();
    switch (*settled) {
      case nav::none:
      case nav::next:
        n = n % FIELD_COUNT + 1;
        break;
      case nav::previous:
        n = n == 1 ? FIELD_COUNT : n - 1;
        break;
      case nav::first:
        n = 1;
        break;
      case nav::last:
        if (!loan_figures_valid(loan_terms)) {
          // No schedule can be worked out from these terms: the same field again.
          beep();
          refusal = loan_figures_refusal(loan_terms);
          break;
        }
        return TermsRequest::calculate;
    }
  }
}
}  // namespace

void field_prompt_header(std::string_view head, std::string_view tail) {
  const std::string& text = loan_terms.field(terms_state.current_field).text;
  const std::string whole = std::string(head) + text + std::string(tail);
  set_viewport(13, 23);
  set_colour(palette::normal);
  clear_viewport();
  set_viewport(13, 25);
  locate(14, centered_column(whole));
  print_text(head);
  set_colour(palette::entry);
  print_text(" " + text + " ");
  set_colour(palette::normal);
  print_line(tail);
}

TermsRequest terms_screen() {
  show_terms_fields();
  if (terms_state.first_showing) {
    terms_state.first_showing = false;
    enter_main_menu();
  }
  const std::string_view header = "--- Option \"I\"......Input terms of a new mortgage ---";
  title_bar(11, header);
  return field_loop();
}
