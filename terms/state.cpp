/*
 * Replaces both globals with default values, which empties the field labels too.
 */
#include "terms/state.h"

#include "terms/loan_terms.h"
#include "terms/terms_screen.h"

void reset_terms_state() {
  loan_terms = LoanTerms{};
  terms_state = TermsScreenState{};
}
