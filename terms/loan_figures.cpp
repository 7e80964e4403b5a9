#include "terms/loan_figures.h"

#include <algorithm>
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

// The day periods are these single-precision numbers exactly, not 14/30.1,
// 7/30.1 and 1/30.1 in double precision.
static_assert(static_cast<double>(MONTHS_PER_PERIOD[5].months) == 0.4651162624359131);
static_assert(static_cast<double>(MONTHS_PER_PERIOD[6].months) == 0.23255813121795654);
static_assert(static_cast<double>(MONTHS_PER_PERIOD[7].months) == 0.033222589641809464);

const PeriodLength* months_per_period(double count) {
  for (const auto& p : MONTHS_PER_PERIOD) {
    if (p.count_per_year == count) return &p;
  }
  return nullptr;
}

// (1 + j/m)^x - 1. A nominal rate so far below zero that one compounding
// period would take the whole balance or more has no such root: the rate is
// then -1, all of the balance, so that it stays a negative number.
double rate_per_payment_period(double j, double m, double x) {
  const double base = 1 + j / m;
  if (base <= 0) return -1;
  return std::pow(base, x) - 1;
}

// The level annuity payment that repays the principal in n periods at rate r;
// without interest the principal is simply shared out.
double level_payment(double principal, double r, double n) {
  if (r == 0) return round_cents(principal / n);
  return round_cents(principal / (1 - std::pow(1 + r, -n)) * r);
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
  // 1 + 2^-26: a product whose fractional part is 0.9 or more rounds the
  // count up; any other is cut.
  t.payment_count = static_cast<float>(std::floor(
      (static_cast<double>(t.years) * t.payment_count_per_year * 10 + 1.0000000149011612) / 10));
  const PeriodLength* kp = months_per_period(t.payment_count_per_year);
  t.payment_word = kp ? std::string(kp->payment_word) : "";

  // Compounding periods in one payment period.
  const double x = (kp && kc) ? static_cast<double>(kp->months) / kc->months : 0;
  t.periodic_rate = rate_per_payment_period(j, t.compound_count, x);
  t.regular_payment = 0;
  if (loan_figures_valid()) {
    t.regular_payment = level_payment(t.principal, t.periodic_rate, t.payment_count);
  }
  t.payment_text = number_text(t.regular_payment);
}

namespace {
// No entry takes more than ten characters, so no amount typed anywhere (an
// alternate payment, a balloon, a corrected cost) reaches 10^10.
constexpr double LARGEST_TYPED_AMOUNT = 1e10;
// The calculation run cuts a longer loan at this many installments.
constexpr double LONGEST_SCHEDULE = 600;

// A balance grows at most by the factor (1 + r) and one typed amount each
// installment, and rounding to cents errs by less than a cent: after k
// installments it stays below (principal + k x (amount + 1)) x (1 + r)^k.
// A cost is r times the balance before it, a payment or principal below
// twice the bound, a running total k times that; so when 2k times the bound
// is finite for the longest schedule the terms can have, every figure of it
// is. Large rates make a schedule unstable: each cent of rounding is
// multiplied by 1 + r every installment until the figures overflow.
bool schedule_stays_finite(double principal, double r, double count) {
  const double k = std::clamp(std::floor(count), 1.0, LONGEST_SCHEDULE);
  const double balance = (principal + k * (LARGEST_TYPED_AMOUNT + 1)) * std::pow(1 + r, k);
  return std::isfinite(2 * k * balance);
}
}  // namespace

bool loan_figures_valid() {
  const LoanTerms& t = loan_terms;
  return t.principal > 0 && t.payment_count >= 1 && t.periodic_rate >= 0 &&
         schedule_stays_finite(t.principal, t.periodic_rate, t.payment_count) &&
         !t.payment_word.empty() && !t.compounding_word.empty();
}
