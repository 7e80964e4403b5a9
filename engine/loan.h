// One loan as a value: the terms with their derived figures, the schedule
// made from them with its flags and length, the due-date cursor, the record
// of the runs and what a run needs as it goes. The engine's runs, the
// reports' sums and the exports each work on the Loan they are given; the
// program's screens work on its own one, program_loan (engine/state.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/installment.h"
#include "engine/schedule.h"
#include "terms/loan_terms.h"

struct BalloonEntry {
  int installment = 0;
  // Rounded to cents.
  double amount = 0;
  // T: the amount becomes the installment's whole payment; A: it is added.
  bool make_total = false;
};

// A new nominal rate from an installment on (engine/rate_change.h).
struct RateChange {
  // The first installment at the new rate.
  int start = 0;
  // The nominal annual rate in per cent, as the terms' rate field takes it
  // typed ("6.250").
  std::string rate;
  // Recast: the payment is worked out afresh over the installments the
  // terms have left. Kept: the regular payment in force stays.
  bool recast = true;

  bool operator==(const RateChange&) const = default;
};

// What the runs did since the last calculation, in the order done: enough
// to do them again on the same terms and get the same schedule to the cent.
// A calculation starts the record afresh, unless rows after its last
// installment still hold an earlier run's figures: then the record keeps
// the runs before it. A refused run adds nothing.
struct RecordedRun {
  enum class Kind { calculation, alternate_amount, balloon_entry, rate_change };
  Kind kind = Kind::calculation;
  // A calculation: the count asked for.
  int count = 0;
  // A calculation, or R from installment 1: installment 1's cost as the
  // confirmation corrected it; empty when the cost charged was kept.
  std::optional<double> first_cost;
  // R.
  double alternate_amount = 0;
  double start_installment = 1;
  // B.
  BalloonEntry balloon;
  // A new rate.
  RateChange rate_change;
  // R, B and a rate change: the schedule's length when the run began (the terms shown
  // again since the calculation may have given it back the terms' count).
  // A calculation: the length given back after it while option B holds the
  // quick-scan back; 0 when the run's own count stands.
  long length = 0;
  // The terms' texts the run worked from (fields 1 to 9; slot 0 unused),
  // kept only where they differ from the ones the run before it used: a
  // calculation always keeps them, an R or B entry after the terms were
  // changed without a new calculation keeps its own.
  std::optional<TermsTexts> terms;
};

struct Loan {
  LoanTerms terms;
  Schedule schedule;
  DueDateCursor due_date_cursor;
  // The count of installments the last calculation run worked out: the
  // count asked for, cut to the installment that repaid the loan when one
  // did so earlier. Installment 1 may take any first cost when it is 1, in
  // option R as well.
  std::int16_t count_to_calculate = 0;
  // Installment 1's cost as given or corrected during the run under way.
  std::optional<double> first_cost_in_run;
  std::vector<RecordedRun> recorded_runs;
  // The program's own loan keeps its record with or without a file; a loan
  // read for an export keeps none, its file being its record.
  bool keep_run_record = false;
};
