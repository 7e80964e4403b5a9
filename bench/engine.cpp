/*
 * Times the calculation at three depths: deriving the loan's figures, computing 600 installments,
 * and the whole run with its prompts and screens on the headless back end. The first two work on a
 * local Loan copied from the global loan_terms, the third on loan_terms itself. Each prints mean
 * CPU time per repetition.
 */
#include <cstdio>

#include "app/program.h"
#include "app/start_up.h"
#include "app/state.h"
#include "bench/bench.h"
#include "engine/calculation.h"
#include "engine/installment.h"
#include "engine/loan.h"
#include "engine/schedule.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

namespace {
// Sets the entries as text only. The dates stay as they were, and the figures need
// derive_loan_figures afterwards.
void set_loan(LoanTerms& terms, const char* amount, const char* years, const char* rate,
              const char* compounds, const char* payments) {
  terms.loan_amount() = amount;
  terms.term_years() = years;
  terms.nominal_rate() = rate;
  terms.compounds_per_year() = compounds;
  terms.payments_per_year() = payments;
}

}  // namespace

void bench_engine(int reps) {
  HeadlessBackend b;
  use_backend(b);
  reset_program_state();
  load_start_values();
  // Replaces the date load_start_values worked out from today, and matches the cursor set in the
  // loop below.
  loan_terms.first_payment_date() = "01-31-1992";
  set_loan(loan_terms, "100000.00", "30", "10", "12", "52");  // 1560 payments, cut at 600

  // The engine alone, on a loan of its own.
  Loan loan;
  loan.terms = loan_terms;
  double t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) derive_loan_figures(loan.terms);
  double t1 = cpu_seconds();
  std::printf("derive_loan_figures: %.3f us CPU\n", (t1 - t0) * 1e6 / reps);

  set_schedule_length(loan, MAX_INSTALLMENTS);
  t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) {
    // Each pass starts again from the same opening balance, in row 0, and the same first due date,
    // so the repetitions do equal work.
    loan.schedule.row(0).balance = 100000;
    loan.due_date_cursor = DueDateCursor{1, 31, 1992, 31};
    for (int k = 1; k <= MAX_INSTALLMENTS; ++k) {
      // regular_payment was derived by the first timed loop, so that loop has to run before this
      // one.
      loan.schedule.row(k).amount = loan.terms.regular_payment;
      compute_installment(loan, k);
    }
  }
  t1 = cpu_seconds();
  std::printf("600 installments (compute_installment): %.1f us CPU\n", (t1 - t0) * 1e6 / reps);

  // The whole run as the user drives it: both prompts, settle, quick-scan.
  t0 = cpu_seconds();
  // A tenth of the repetitions, 25 for reps of 250, and the mean below divides by the same count.
  for (int i = 0; i < reps / 10; ++i) {
    derive_loan_figures(loan_terms);
    // Both keys are queued before the run starts, one for each prompt.
    b.press(key::ENTER);
    b.press(key::ENTER);
    run_program_from(
        b, [] { calculate_schedule(); }, true);
  }
  t1 = cpu_seconds();
  std::printf("calculation run of 600 installments with its screens: %.1f us CPU\n",
              (t1 - t0) * 1e6 / (reps / 10));
}
