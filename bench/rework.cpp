#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/start_up.h"
#include "app/state.h"
#include "bench/bench.h"
#include "engine/balloon_payments.h"
#include "engine/calculation.h"
#include "engine/operations.h"
#include "engine/rate_change.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/numbers.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

// Option B on a schedule of 600 installments: 40 entries in one use, zero
// payments at installments 2 to 41, each followed by the recalculation of
// every later installment and the redrawn bottom rows; the 40th ends the
// option in the quick-scan.
void bench_balloon_entries(int uses) {
  HeadlessBackend b;
  use_backend(b);
  reset_program_state();
  load_start_values();
  loan_terms.loan_amount() = "100000.00";
  loan_terms.term_years() = "30";
  loan_terms.nominal_rate() = "10";
  loan_terms.compounds_per_year() = "12";
  loan_terms.payments_per_year() = "52";  // 1560 payments, cut at 600
  derive_loan_figures(loan_terms);
  b.press(key::ENTER);
  b.press(key::ENTER);
  run_program_from(
      b, [] { calculate_schedule(); }, true);
  if (schedule_length(program_loan) != MAX_INSTALLMENTS) {
    std::printf("option B: the schedule is not 600 installments long\n");
    return;
  }

  double cpu = 0;
  int entries = 0;
  for (int u = 0; u < uses; ++u) {
    for (int e = 0; e < MAX_BALLOON_ENTRIES; ++e) {
      b.type(std::to_string(2 + e));
      b.press(key::ENTER);
      b.press("0");
      b.press(key::ENTER);
    }
    b.press(key::ENTER);  // leaves the closing quick-scan
    const double t0 = cpu_seconds();
    run_program_from(
        b, [] { balloon_payments(); }, true);
    cpu += cpu_seconds() - t0;
    entries += MAX_BALLOON_ENTRIES;
    if (schedule.row(41).amount != 0 || schedule.quick_scan_suppressed) {
      std::printf("option B: the entries were not all taken\n");
      return;
    }
  }
  std::printf("option B on 600 installments: %d entries in %d uses, %.1f us CPU per entry\n",
              entries, uses, cpu * 1e6 / entries);
}

// The operations alone, without a screen, on a loan of their own of 600
// installments: a rate change from installment 2 (recast and kept in turn,
// each remaking every later installment) beside a zero payment by B at
// installment 2 with its recalculation.
void bench_rate_changes(int reps) {
  Loan loan;
  load_sample_loan(loan.terms);
  loan.terms.first_payment_date() = "01-31-2027";
  loan.terms.loan_amount() = "100000.00";
  loan.terms.term_years() = "30";
  loan.terms.nominal_rate() = "10";
  loan.terms.compounds_per_year() = "12";
  loan.terms.payments_per_year() = "52";  // 1560 payments, cut at 600
  derive_loan_figures(loan.terms);
  if (!calculate_installments(loan, {MAX_INSTALLMENTS, {}}).done()) {
    std::printf("rate change: the schedule was not calculated\n");
    return;
  }
  const char* const RATES[] = {"9.5", "10.5"};
  double cpu = 0;
  for (int i = 0; i < reps; ++i) {
    const double t0 = cpu_seconds();
    const RunResult run = apply_rate_change(loan, {2, RATES[i % 2], i % 4 < 2});
    cpu += cpu_seconds() - t0;
    if (!run.done() || run.final_installment != MAX_INSTALLMENTS) {
      std::printf("rate change: refused or cut short: %s\n", run.reason.c_str());
      return;
    }
  }
  double b_cpu = 0;
  for (int i = 0; i < reps; ++i) {
    const double t0 = cpu_seconds();
    const RunResult run = apply_balloon_entry(loan, {2, 0, true});
    b_cpu += cpu_seconds() - t0;
    if (!run.done()) {
      std::printf("option B: refused: %s\n", run.reason.c_str());
      return;
    }
  }
  std::printf(
      "rate change from installment 2 of 600: %.1f us CPU each; a B entry there: %.1f us "
      "(%d each, no screen)\n",
      cpu * 1e6 / reps, b_cpu * 1e6 / reps, reps);
}
