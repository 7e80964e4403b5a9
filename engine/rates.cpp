#include "engine/rates.h"

#include <array>
#include <cmath>
#include <string_view>

#include "shell/money.h"
#include "shell/numbers.h"
#include "terms/loan_terms.h"

namespace {
struct PeriodLength {
  double count_per_year;
  float months;  // single precision: day periods are days over a 30.1-day month
  std::string_view compounding_word;
  std::string_view payment_word;
};

constexpr std::array<PeriodLength, 8> MONTHS_PER_PERIOD{{
    {12, 1.0f, "monthly", "monthly"},
    {6, 2.0f, "bi-monthly", "bi-monthly"},
    {4, 3.0f, "quarterly", "quarterly"},
    {2, 6.0f, "semi-annual", "semi-annually"},
    {1, 12.0f, "annual", "annually"},
    {26, 0.4651162624359131f, "bi-weekly", "bi-weekly"},
    {52, 0.23255813121795654f, "weekly", "weekly"},
    {365, 0.033222589641809464f, "daily", "daily"},
}};

const PeriodLength* months_per_period(double count) {
  for (const auto& p : MONTHS_PER_PERIOD) {
    if (p.count_per_year == count) return &p;
  }
  return nullptr;
}
}  // namespace

void derive_loan_figures() {
  LoanTerms& t = loan_terms;
  t.principal = text_value(t.loan_amount());
  t.years = static_cast<float>(text_value(t.term_years()));
  const double j = text_value(t.nominal_rate()) / 100;
  t.compound_count = text_value(t.compounds_per_year());
  t.payment_count_per_year = text_value(t.payments_per_year());

  const PeriodLength* kc = months_per_period(t.compound_count);
  t.compounding_word = kc ? std::string(kc->compounding_word) : "";
  // A fractional part of 0.9 or more rounds the count up; any other is cut.
  t.payment_count = static_cast<float>(std::floor(
      (static_cast<double>(t.years) * t.payment_count_per_year * 10 + 1.0000000149011612) / 10));
  const PeriodLength* kp = months_per_period(t.payment_count_per_year);
  t.payment_word = kp ? std::string(kp->payment_word) : "";

  const double x = (kp && kc) ? static_cast<double>(kp->months) / kc->months : 0;
  const double m = t.compound_count;
  t.periodic_rate = std::pow(1 + j / m, x) - 1;
  const double r = t.periodic_rate;
  const double n = t.payment_count;
  t.regular_payment = round_cents(t.principal / (1 - std::pow(1 + r, -n)) * r);
  t.payment_text = number_text(t.regular_payment);
}

// r x balance through logarithms with the base 2.7182819, which sits a little
// above e: the cents agree with the program's own figures only this way.
double period_cost(double balance) {
  return round_cents(std::pow(2.7182819, std::log(loan_terms.periodic_rate) + std::log(balance)));
}

bool loan_figures_valid() {
  const LoanTerms& t = loan_terms;
  return t.principal > 0 && t.payment_count >= 1 && t.periodic_rate >= 0 &&
         !t.payment_word.empty() && !t.compounding_word.empty();
}
