// From the loan's texts to the figures that drive every schedule.
#pragma once

#include <string_view>

struct LoanTerms;

// Sets principal, years, compound_count, payment_count_per_year,
// payment_count, periodic_rate, regular_payment, payment_text, payment_word
// and compounding_word of |t| from its texts, and counts the derivation.
// The only writer of them all.
void derive_loan_figures(LoanTerms& t);

// The rate per payment period that a nominal annual rate of |j| (a
// fraction: 0.0625 for 6.25%) gives at the frequencies of |t|, worked out
// as the terms work out their own periodic_rate.
double periodic_rate_for(const LoanTerms& t, double j);
// The level annuity payment that repays |principal| in |n| periods at rate
// |r|, rounded to the cent as the regular payment is; without interest the
// principal is simply shared out.
double level_payment(double principal, double r, double n);

// The figures' refusal of a rate below 0%.
inline constexpr std::string_view RATE_BELOW_ZERO = "The rate must be 0% or more.";

// True when the derived figures can drive a schedule: an amount above 0, at
// least one payment, a rate of 0 or more, known frequencies, and a payment
// and first balance that can be held to the cent (MONEY_LIMIT). Otherwise
// derive_loan_figures leaves the payment at 0.
bool loan_figures_valid(const LoanTerms& t);

// Why the derived figures cannot drive a schedule, in the borrower's words,
// or empty when they can (loan_figures_valid). Every option that needs the
// figures refuses with this line.
std::string_view loan_figures_refusal(const LoanTerms& t);
// The field that refusal is about (LOAN_AMOUNT, TERM_YEARS, ...); 0 when
// the figures can drive a schedule.
int loan_figures_refused_field(const LoanTerms& t);
