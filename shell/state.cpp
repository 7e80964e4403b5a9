#include "shell/state.h"

#include "engine/calculation.h"
#include "engine/schedule.h"
#include "platform/console.h"
#include "reports/reports_state.h"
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
  line_input_result = LineInputResult{};
  reset_reports_state();
  printer().reset();
}
