// The runs that build and rework the schedule, with nothing on the screen:
// the calculation, option R's alternate amount and one entry of option B.
// Each works on the Loan it is given, takes its inputs as arguments and
// returns what it did, or why it refused; a refused run leaves the schedule as it was, and so does
// one left before it is done (ESC at the first-cost confirmation). The screens ask, call them and
// draw; what the user sees after a refusal (the money-limit stop, the same prompt asked again) and
// whether the quick-scan follows are theirs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/loan.h"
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
  // A rate change's rate: not what the terms' rate field takes, below 0%,
  // or one that gives figures too large to hold.
  rate,
  // A recast from beyond the terms' count, where no installments are left
  // to spread the balance over.
  recast_beyond_terms,
};

struct RunResult {
  Refusal refusal = Refusal::none;
  // Why, in the borrower's words; empty when the run was done.
  std::string reason;
  // The installment that closes the schedule now; 0 when refused.
  int final_installment = 0;
  // A fact about a run done that is worth a line of its own (a kept payment
  // that no longer covers the interest); empty otherwise.
  std::string note;

  bool done() const { return refusal == Refusal::none; }
};

// Installment 1's cost, when a run computes installment 1: once charged it
// is replaced by |cost| when one is given, or else shown to |confirm| (the
// screen's question, which corrects it through correct_first_cost) with the
// loan the run works on.
struct FirstCost {
  std::optional<double> cost;
  void (*confirm)(Loan& loan) = nullptr;
};

struct CalculationRequest {
  // Installments to calculate: 1 to schedule_length(loan).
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

// Installments 1 to count at the regular payment from the first payment
// date, stopping at the one that repays the loan; the last one calculated
// settles the balance. The schedule is ready, and its length is the count
// calculated.
RunResult calculate_installments(Loan& loan, const CalculationRequest& request);
// Option R: the alternate amount from the start to the end of the schedule,
// every installment from the start on recalculated, then settled.
RunResult apply_alternate_amount(Loan& loan, const RangeRequest& request);
// One entry of option B: the installment pays its new amount and keeps its
// cost; the installments after it are recalculated with the amounts they
// hold, then settled.
RunResult apply_balloon_entry(Loan& loan, const BalloonEntry& entry);
// Neither R nor B changes the schedule's length: after an early payoff the
// installments after it stay in the schedule, emptied, and B can still give
// one of them an amount.

// The checks the runs make, for the screens that ask again until one
// passes: Refusal::none, or what was refused and why.
RunResult check_count(const Loan& loan, long count);
RunResult check_range_start(const Loan& loan, double start);
RunResult check_balloon_installment(const Loan& loan, long installment);
// The alternate amount option R takes: N or 0 for none, an amount that
// starts with a digit 1 to 9, or any negative amount, in the upper-cased
// |entry|. A leading point, a leading 0 followed by more, a plus sign or
// another letter is refused.
bool alternate_accepted(const std::string& entry);
// Why installment 1 of a run of |count| installments, paying |payment| on
// |opening| owed, cannot cost |cost|: it would repay the whole loan at once
// and leave nothing owed to charge installment 2 on. Empty when it can; a
// run of 1 installment takes any cost, the final payment settling the rest.
std::string first_cost_refusal(int count, double opening, double payment, double cost);
// The first cost as the confirmation corrects it, during a run: refused when
// first_cost_refusal (with the loan's count_to_calculate) says so, otherwise
// stored in installment 1 as typed.
RunResult correct_first_cost(Loan& loan, double cost);

// The terms the runs recorded so far left in force: the last ones kept;
// nullptr when nothing is recorded.
const TermsTexts* recorded_terms(const Loan& loan);
