#include "terms/loan_figures.h"

#include <cmath>
#include <string_view>

#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/frequencies.h"
#include "terms/loan_terms.h"

namespace {
// (1 + j/m)^x - 1. A nominal rate so far below zero that one compounding
// period would take the whole balance or more has no such root: the rate is
// then -1, all of the balance, so that it stays a negative number.
double rate_per_payment_period(double j, double m, double x) {
  const double base = 1 + j / m;
  if (base <= 0) return -1;
  return std::pow(base, x) - 1;
}

// The count of payments that |years| of |per_year| payments call for.
float payment_count_for(float years, double per_year) {
  // 1 + 2^-26: a product whose fractional part is 0.9 or more rounds the
  // count up; any other is cut.
  return static_cast<float>(
      std::floor((static_cast<double>(years) * per_year * 10 + 1.0000000149011612) / 10));
}
// Compounding periods in one payment period; 0 when either frequency is
// none of the table's.
double compoundings_per_payment(const FrequencyEntry* kp, const FrequencyEntry* kc) {
  return (kp && kc) ? static_cast<double>(kp->months) / kc->months : 0;
}
}  // namespace

double level_payment(double principal, double r, double n) {
  if (r == 0) return round_cents(principal / n);
  return round_cents(principal / (1 - std::pow(1 + r, -n)) * r);
}

double periodic_rate_for(const LoanTerms& t, double j) {
  const double x = compoundings_per_payment(frequency_of(t.payment_count_per_year),
                                            frequency_of(t.compound_count));
  return rate_per_payment_period(j, t.compound_count, x);
}

void derive_loan_figures(LoanTerms& t) {
  t.principal = text_value(t.loan_amount());
  t.years = static_cast<float>(text_value(t.term_years()));
  const double j = text_value(t.nominal_rate()) / 100;
  t.compound_count = text_value(t.compounds_per_year());
  t.payment_count_per_year = text_value(t.payments_per_year());

  const FrequencyEntry* kc = frequency_of(t.compound_count);
  t.compounding_word = kc ? std::string(kc->compounding_word) : "";
  t.payment_count = payment_count_for(t.years, t.payment_count_per_year);
  const FrequencyEntry* kp = frequency_of(t.payment_count_per_year);
  t.payment_word = kp ? std::string(kp->payment_word) : "";

  t.periodic_rate = rate_per_payment_period(j, t.compound_count, compoundings_per_payment(kp, kc));
  t.regular_payment = 0;
  if (loan_figures_valid(t)) {
    t.regular_payment = level_payment(t.principal, t.periodic_rate, t.payment_count);
  }
  t.payment_text = number_text(t.regular_payment);
  ++t.derivations;
}

// The first installment owes at most principal x (1 + r); that and the
// payment must be held to the cent. A balance that grows later is stopped by
// the run that grows it.
bool loan_figures_valid(const LoanTerms& t) {
  return t.principal > 0 && t.payment_count >= 1 && t.periodic_rate >= 0 &&
         !t.payment_word.empty() && !t.compounding_word.empty() &&
         within_money_limit(t.principal * (1 + t.periodic_rate)) &&
         within_money_limit(level_payment(t.principal, t.periodic_rate, t.payment_count));
}

namespace {
struct FiguresRefusal {
  int field = 0;
  std::string_view reason;
};

FiguresRefusal figures_refusal(const LoanTerms& t) {
  if (loan_figures_valid(t)) return {};
  if (!(t.principal > 0)) return {LOAN_AMOUNT, "The mortgage amount must be above 0."};
  constexpr std::string_view lists =
      "Choose the compounding and payment frequencies from their lists.";
  if (t.compounding_word.empty()) return {COMPOUNDS_PER_YEAR, lists};
  if (t.payment_word.empty()) return {PAYMENTS_PER_YEAR, lists};
  // A term of letters reads as 0 years.
  if (!(t.years > 0)) {
    return {TERM_YEARS,
            "The term must be above 0: years (4.5), years,months (3,2) or months (180*)."};
  }
  if (!(t.payment_count >= 1)) {
    return {TERM_YEARS, "The term is too short: it must be long enough for one payment."};
  }
  if (!(t.periodic_rate >= 0)) return {NOMINAL_RATE, RATE_BELOW_ZERO};
  return {LOAN_AMOUNT, "These terms give figures too large to hold: lower the amount or the rate."};
}
}  // namespace

std::string_view loan_figures_refusal(const LoanTerms& t) {
  return figures_refusal(t).reason;
}

int loan_figures_refused_field(const LoanTerms& t) {
  return figures_refusal(t).field;
}
