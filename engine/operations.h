// The runs that build and rework the schedule, with nothing on the screen:
// the calculation, option R's alternate amount and one entry of option B.
// Each takes its inputs as arguments and returns what it did, or why it
// refused; a refused run leaves the schedule as it was, and so does one left
// before it is done (ESC at the first-cost confirmation). The screens ask,
// call them and draw; what the user sees after a refusal (the money-limit
// stop, the same prompt asked again) and whether the quick-scan follows are
// theirs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terms/loan_terms.h"

enum class Refusal {
  none,
  // The terms' figures cannot drive a schedule (loan_figures_refusal).
  figures,
  // A count to calculate outside 1 to the schedule's length.
  count,
  // A first cost so low that installment 1 repays the whole loan.
  first_cost,
  // An installment for R to start at, or for B to change, outside 1 to the
  // schedule's length.
  installment,
  // R: a start after the installment that repaid the loan, where nothing is
  // owed to charge interest on.
  start_after_repaid,
  // A figure would grow beyond what can be held to the cent (MONEY_LIMIT).
  money_limit,
};

struct RunResult {
  Refusal refusal = Refusal::none;
  // Why, in the borrower's words; empty when the run was done.
  std::string reason;
  // The installment that closes the schedule now; 0 when refused.
  int final_installment = 0;

  bool done() const { return refusal == Refusal::none; }
};

// Installment 1's cost, when a run computes installment 1: once charged it
// is replaced by |cost| when one is given, or else shown to |confirm| (the
// screen's question, which corrects it through correct_first_cost).
struct FirstCost {
  std::optional<double> cost;
  void (*confirm)() = nullptr;
};

struct CalculationRequest {
  // Installments to calculate: 1 to schedule_length().
  int count = 0;
  FirstCost first_cost;
};

struct RangeRequest {
  // Paid from the start to the end of the schedule, as typed (not rounded
  // to cents); 0 for none.
  double alternate_amount = 0;
  // As typed; made whole. A start not above 1 also resets the opening
  // balance from the loan amount.
  double start_installment = 1;
  // Used when the range starts at installment 1.
  FirstCost first_cost;
};

struct BalloonEntry {
  int installment = 0;
  // Rounded to cents.
  double amount = 0;
  // T: the amount becomes the installment's whole payment; A: it is added.
  bool make_total = false;
};

// The count of installments the last calculation run worked out: the count
// asked for, cut to the installment that repaid the loan when one did so
// earlier. Installment 1 may take any first cost when it is 1, in option R
// as well.
extern std::int16_t count_to_calculate;

// Installments 1 to count at the regular payment from the first payment
// date, stopping at the one that repays the loan; the last one calculated
// settles the balance. The schedule is ready, and its length is the count
// calculated.
RunResult calculate_installments(const CalculationRequest& request);
// Option R: the alternate amount from the start to the end of the schedule,
// every installment from the start on recalculated, then settled.
RunResult apply_alternate_amount(const RangeRequest& request);
// One entry of option B: the installment pays its new amount and keeps its
// cost; the installments after it are recalculated with the amounts they
// hold, then settled.
RunResult apply_balloon_entry(const BalloonEntry& entry);
// Neither R nor B changes the schedule's length: after an early payoff the
// installments after it stay in the schedule, emptied, and B can still give
// one of them an amount.

// The checks the runs make, for the screens that ask again until one
// passes: Refusal::none, or what was refused and why.
RunResult check_count(long count);
RunResult check_range_start(double start);
RunResult check_balloon_installment(long installment);
// Why installment 1 of a run of |count| installments, paying |payment| on
// |opening| owed, cannot cost |cost|: it would repay the whole loan at once
// and leave nothing owed to charge installment 2 on. Empty when it can; a
// run of 1 installment takes any cost, the final payment settling the rest.
std::string first_cost_refusal(int count, double opening, double payment, double cost);
// The first cost as the confirmation corrects it, during a run: refused when
// first_cost_refusal (with count_to_calculate) says so, otherwise stored in
// installment 1 as typed.
RunResult correct_first_cost(double cost);

// What the runs did since the last calculation, in the order done: enough
// to do them again on the same terms and get the same schedule to the cent.
// A calculation starts the record afresh, unless rows after its last
// installment still hold an earlier run's figures: then the record keeps
// the runs before it. A refused run adds nothing.
struct RecordedRun {
  enum class Kind { calculation, alternate_amount, balloon_entry };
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
  // R and B: the schedule's length when the run began (the terms shown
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
extern std::vector<RecordedRun> recorded_runs;
// The record is kept only while a loan file is open: without one, the
// program holds no history of its runs.
extern bool keep_run_record;
// The terms the runs recorded so far left in force: the last ones kept;
// nullptr when nothing is recorded.
const TermsTexts* recorded_terms();
// Called after each run that was done and recorded; nullptr for none. The
// loan file saves through it.
extern void (*after_recorded_run)();
