// From the loan's texts to the figures that drive every schedule.
#pragma once

#include <string_view>

struct LoanTerms;

// Sets principal, years, compound_count, payment_count_per_year,
// payment_count, periodic_rate, regular_payment, payment_text, payment_word
// and compounding_word of loan_terms from its texts, and counts the
// derivation. The only writer of them all.
void derive_loan_figures();
// The same derivation for any loan: |t|'s figures from its own texts.
void derive_loan_figures(LoanTerms& t);

// True when the derived figures can drive a schedule: an amount above 0, at
// least one payment, a rate of 0 or more, known frequencies, and a payment
// and first balance that can be held to the cent (MONEY_LIMIT). Otherwise
// derive_loan_figures leaves the payment at 0.
bool loan_figures_valid();
bool loan_figures_valid(const LoanTerms& t);

// Why the derived figures cannot drive a schedule, in the borrower's words,
// or empty when they can (loan_figures_valid). Every option that needs the
// figures refuses with this line.
std::string_view loan_figures_refusal();
// The field that refusal is about (LOAN_AMOUNT, TERM_YEARS, ...); 0 when
// the figures can drive a schedule.
int loan_figures_refused_field();
