#include "engine/state.h"

#include "engine/balloon_payments.h"
#include "engine/recalculate_range.h"

Loan program_loan;
LoanTerms& loan_terms = program_loan.terms;
Schedule& schedule = program_loan.schedule;
DueDateCursor& due_date_cursor = program_loan.due_date_cursor;
std::int16_t& count_to_calculate = program_loan.count_to_calculate;
std::vector<RecordedRun>& recorded_runs = program_loan.recorded_runs;
bool& keep_run_record = program_loan.keep_run_record;
void (*after_recorded_run)() = nullptr;

void reset_engine_state() {
  Loan& loan = program_loan;
  loan.schedule = Schedule{};
  loan.due_date_cursor = DueDateCursor{};
  loan.count_to_calculate = 0;
  loan.recorded_runs.clear();
  reset_range_state();
  reset_balloon_state();
}
