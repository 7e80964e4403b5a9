// A new nominal rate from a chosen installment on, with the payment recast
// over the installments the terms have left or kept as it stands: the
// operation, the checks its prompts make and how to read the rates in force.
// Nothing is drawn here; the screens ask, call and show.
#pragma once

#include <string>
#include <vector>

#include "engine/loan.h"
#include "engine/operations.h"
#include "engine/schedule.h"
#include "shell/line_rules.h"

// What the installment's prompt takes: three characters of a number. The
// rate's is the terms' rate field's own (field_request(NOMINAL_RATE)).
inline constexpr LineRequest RATE_START_ENTRY{InputKind::number, 3, Navigation::ignored};

// From installment |start| (the rows before it stay as they are) the rate
// per period is worked out from |rate| as the terms work out theirs, with
// the terms' frequencies. Recast: from |start| on the figures are those of a
// loan of the balance before it over the installments left of the terms'
// count, its payment the level payment, the final installment absorbing the
// rest. Kept: the regular payment in force goes on until the loan is repaid,
// sooner or later, within the schedule's 600 rows. Either way the rows from
// |start| are made afresh: alternate amounts and balloon entries after it
// are gone, and so are rate changes from |start| on.
RunResult apply_rate_change(Loan& loan, const RateChange& change);

// The checks the prompts make, in the order they ask, each Refusal::none or
// what is refused and why:
// the installment to start from: 1 to the one that repays the loan;
RunResult check_rate_start(const Loan& loan, long start);
// the rate, as the terms' rate field and figures take it: typeable at the
// field, 0% or more, and figures that can be held to the cent from |start|;
RunResult check_new_rate(const Loan& loan, int start, const std::string& rate);
// a recast: only within the terms' count (a kept payment may have run the
// schedule past it);
RunResult check_recast(const Loan& loan, int start);
// all three, and the recast's payment, for |change|.
RunResult check_rate_change(const Loan& loan, const RateChange& change);
// The same checks; for a change they pass, |made| is the change as |loan|
// would hold it, made now: the rate per period worked out from its rate,
// and the payment from its start (the recast's level payment, or the one in
// force before it).
RunResult make_rate_change(const Loan& loan, const RateChange& change, RateInForce& made);

// The rate changes in force, in the order of their installments; empty when
// the schedule runs at the terms' rate throughout. A calculation clears them.
const std::vector<RateInForce>& rate_changes(const Loan& loan);
// The change in force at installment k, or nullptr before the first one.
const RateInForce* rate_in_force(const Loan& loan, int k);
// The regular payment in force at installment k: the terms' (read back from
// their payment text, as the quick-scan compares it), or the one the change
// in force there set or kept.
double payment_in_force(const Loan& loan, int k);
// The nominal rate's text in force at installment k: the terms' rate field,
// or the change's rate as typed.
const std::string& rate_text_in_force(const Loan& loan, int k);
// The rate per payment period in force at installment k.
double periodic_rate_in_force(const Loan& loan, int k);

// One change in a line for a printout's heading or a summary: "from
// installment 61: 6.250% (recast), payments of 742.18".
std::string rate_change_line(const RateInForce& change);
// The fact a kept payment may leave, for a line of its own: "From
// installment 130 the payment of 742.18 no longer covers the interest.";
// empty when the payment covers it throughout.
std::string uncovered_interest_line(const RateInForce& change);
