// The terms entry screen: rows 1 to 10 show the nine fields; option I walks
// them one at a time while the summary box follows every change.
#pragma once

#include <string>
#include <string_view>

struct TermsScreenState {
  // While set, the terms entry screen only draws itself and enters the menu.
  bool first_showing = false;
  int current_field = 1;
  // The summary is drawn once before the first field's input of a visit.
  bool summary_pending = false;
  // Set by the first drawing of the field rows, which shows the mark.
  bool sample_flag = false;
  // The mark beside the loan at the first drawing: 13 columns, " Sample Data "
  // for the built-in loan.
  std::string sample_mark = " Sample Data ";
  // The field's text before the current entry, put back when it is not taken.
  std::string previous_text;
};

extern TermsScreenState terms_state;

// Row 13 opens the prompt area, and no field's prompt writes on it, so the
// reason for a refused entry stands there, above the prompt that asks again.
inline constexpr int TERMS_REFUSAL_ROW = 13;

// What the terms screen asks of the hub when it ends without ESC.
enum class TermsRequest { calculate };

// Entered by start-up and by option I. Its first showing enters the main
// menu; END with terms that can be calculated returns calculate.
TermsRequest terms_screen();
// Rows 1 to 10: the title bar and the nine fields.
void show_terms_fields();
// The mark beside the loan (sample_mark) drawn again, for a loan that is
// now kept in a file; the scrolling region is then the whole screen.
void show_loan_mark();
// The first prompt line of the field being edited: head, " text ", tail.
void field_prompt_header(std::string_view head, std::string_view tail);
