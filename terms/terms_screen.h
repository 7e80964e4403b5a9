// The terms entry screen: rows 1 to 10 show the nine fields; option I walks
// them one at a time while the summary box follows every change.
#pragma once

#include <string>
#include <string_view>

struct TermsScreenState {
  int current_field = 1;
  // The summary is drawn once before the first field's input of a visit.
  bool summary_pending = false;
  // Set by the first drawing of the field rows, which shows " Sample Data ".
  bool sample_flag = false;
  // The field's text before the current entry, put back when it is not taken.
  std::string previous_text;
};

extern TermsScreenState terms_state;

// Entered by start-up and by option I; ends by entering the main menu.
[[noreturn]] void terms_screen();
// Rows 1 to 10: the title bar and the nine fields.
void show_terms_fields();
// The first prompt line of the field being edited: head, " text ", tail.
void field_prompt_header(std::string_view head, std::string_view tail);
