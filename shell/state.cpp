#include "shell/state.h"

#include "engine/calculation.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "terms/loan_terms.h"
#include "terms/terms_screen.h"

ShellState shell;

void reset_program_state() {
  shell = ShellState{};
  loan_terms = LoanTerms{};
  frequency_table = FrequencyTable{};
  schedule = Schedule{};
  terms_state = TermsScreenState{};
  due_date_cursor = DueDateCursor{};
  count_to_calculate = 0;
  reset_range_state();
  line_input_result = LineInputResult{};
  printer().reset();
}
