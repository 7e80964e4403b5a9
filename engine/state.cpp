/*
 * Defines the one loan the program works on, and clears its schedule and run records while leaving
 * its terms alone.
 */
#include "engine/state.h"

#include <vector>

#include "engine/balloon_payments.h"
#include "engine/recalculate_range.h"

Loan program_loan;
LoanTerms& loan_terms = program_loan.terms;
Schedule& schedule = program_loan.schedule;
void (*after_recorded_run)() = nullptr;

const RunResult& program_run(const RunResult& run) {
  if (run.done() && after_recorded_run != nullptr) after_recorded_run();
  return run;
}

void reset_engine_state() {
  Loan& loan = program_loan;
  // Assigned in place, so the global schedule reference stays valid.
  loan.schedule = Schedule{};
  loan.due_date_cursor = DueDateCursor{};
  loan.count_to_calculate = 0;
  // The swap also gives up the capacity.
  std::vector<RecordedRun>().swap(loan.recorded_runs);
  reset_range_state();
  reset_balloon_state();
}
