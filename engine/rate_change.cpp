#include "engine/rate_change.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/schedule.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/field_rules.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"

namespace {
RunResult refused(Refusal refusal, std::string reason) {
  RunResult r;
  r.refusal = refusal;
  r.reason = std::move(reason);
  return r;
}

// A payment as the lines show it: two decimals, no leading blank.
std::string payment_text(double x) {
  std::string text = money_text_two_decimals(number_text(x));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The installments the terms call for.
long terms_count(const Loan& loan) {
  return whole_number(loan.terms.payment_count);
}

double rate_of_text(const Loan& loan, const std::string& rate) {
  return periodic_rate_for(loan.terms, text_value(rate) / 100);
}

RunResult too_large() {
  return refused(Refusal::rate, "This rate gives figures too large to hold: type a lower one.");
}
}  // namespace

const std::vector<RateInForce>& rate_changes(const Loan& loan) {
  return loan.schedule.rate_changes;
}

const RateInForce* rate_in_force(const Loan& loan, int k) {
  const RateInForce* found = nullptr;
  for (const RateInForce& change : loan.schedule.rate_changes) {
    if (change.start > k) break;
    found = &change;
  }
  return found;
}

double payment_in_force(const Loan& loan, int k) {
  const RateInForce* change = rate_in_force(loan, k);
  return change != nullptr ? change->payment : text_value(loan.terms.payment_text);
}

const std::string& rate_text_in_force(const Loan& loan, int k) {
  const RateInForce* change = rate_in_force(loan, k);
  return change != nullptr ? change->rate : loan.terms.nominal_rate();
}

double periodic_rate_in_force(const Loan& loan, int k) {
  // Most schedules hold no change at all.
  if (loan.schedule.rate_changes.empty()) return loan.terms.periodic_rate;
  const RateInForce* change = rate_in_force(loan, k);
  return change != nullptr ? change->periodic_rate : loan.terms.periodic_rate;
}

namespace {
// The payments a rate change may start from, as the refusal names them.
std::string rate_start_reason(const Loan& loan) {
  const int last = payment_rows(loan);
  const int final = last >= 1 ? loan.schedule.final_installment(last) : 0;
  std::string why = "Type a payment number from 1 to " + std::to_string(final);
  why += final == last ? "." : ": the loan is repaid at payment " + std::to_string(final) + ".";
  return why;
}
}  // namespace

RunResult check_rate_start(const Loan& loan, long start) {
  // It may start from the final installment at the latest: none before it
  // repays the loan.
  const int last = payment_rows(loan);
  if (start < 1 || start > last || loan.schedule.repaid_at(static_cast<int>(start) - 1)) {
    return refused(Refusal::installment, rate_start_reason(loan));
  }
  // Nothing owed before it leaves nothing to charge a rate on.
  if (nothing_owed(loan.schedule.row(static_cast<int>(start) - 1).balance)) {
    return refused(Refusal::start_after_repaid, rate_start_reason(loan));
  }
  return {};
}

namespace {
// The rate's checks, with its rate per period worked out once into |r|.
RunResult check_rate_at(const Loan& loan, int start, const std::string& rate, double& r) {
  if (RunResult check = check_rate_start(loan, start); !check.done()) return check;
  if (!field_from_entry(NOMINAL_RATE, rate).reason.empty()) {
    const int length = std::abs(field_form(NOMINAL_RATE).entry_limit);
    return refused(Refusal::rate, "Type the rate as the terms take it: up to " +
                                      std::to_string(length) + " characters of a number.");
  }
  r = rate_of_text(loan, rate);
  if (!(r >= 0)) return refused(Refusal::rate, std::string(RATE_BELOW_ZERO));
  // The first installment at the new rate owes at most the balance with its
  // interest; a balance that grows later is stopped by the run.
  if (!within_money_limit(loan.schedule.row(start - 1).balance * (1 + r))) return too_large();
  return {};
}
}  // namespace

RunResult check_new_rate(const Loan& loan, int start, const std::string& rate) {
  double r = 0;
  return check_rate_at(loan, start, rate, r);
}

RunResult check_recast(const Loan& loan, int start) {
  const long n = terms_count(loan);
  if (start >= 1 && start <= n) return {};
  return refused(Refusal::recast_beyond_terms, "The terms call for " + std::to_string(n) +
                                                   " payments: a recast starts by payment " +
                                                   std::to_string(n) + ", or keep the payment.");
}

RunResult check_rate_change(const Loan& loan, const RateChange& change) {
  RateInForce made;
  return make_rate_change(loan, change, made);
}

RunResult make_rate_change(const Loan& loan, const RateChange& change, RateInForce& made) {
  if (!loan_figures_valid(loan.terms)) {
    return refused(Refusal::figures, std::string(loan_figures_refusal(loan.terms)));
  }
  double r = 0;
  if (RunResult check = check_rate_at(loan, change.start, change.rate, r); !check.done()) {
    return check;
  }
  made = RateInForce{};
  made.start = change.start;
  made.rate = change.rate;
  made.periodic_rate = r;
  made.recast = change.recast;
  if (change.recast) {
    if (RunResult check = check_recast(loan, change.start); !check.done()) return check;
    const double owed = loan.schedule.row(change.start - 1).balance;
    const double n = static_cast<double>(terms_count(loan) - change.start + 1);
    made.payment = level_payment(owed, r, n);
    if (!within_money_limit(made.payment)) return too_large();
  } else {
    // The payment the terms set, or the last change before this one.
    const RateInForce* before = rate_in_force(loan, change.start - 1);
    made.payment = before != nullptr ? before->payment : loan.terms.regular_payment;
  }
  return {};
}

std::string rate_change_line(const RateInForce& change) {
  return "from installment " + std::to_string(change.start) + ": " + change.rate + "% (" +
         (change.recast ? "recast" : "kept") + "), payments of " + payment_text(change.payment);
}

std::string uncovered_interest_line(const RateInForce& change) {
  if (change.uncovered_from == 0) return {};
  return "From installment " + std::to_string(change.uncovered_from) + " the payment of " +
         payment_text(change.payment) +
         (change.balance_grows ? " no longer covers the interest." : " only covers the interest.");
}
