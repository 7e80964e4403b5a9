/*
 * Compares the field texts the last run kept with the terms as they stand, and rebuilds the
 * earlier terms from those texts when a field in ROW_FIELDS differs.
 */
#include "engine/schedule_terms.h"

#include <array>
#include <cstddef>

#include "engine/loan.h"
#include "engine/schedule.h"
#include "terms/loan_figures.h"

namespace {
constexpr std::array<int, 6> ROW_FIELDS{LOAN_AMOUNT,        TERM_YEARS,        NOMINAL_RATE,
                                        COMPOUNDS_PER_YEAR, PAYMENTS_PER_YEAR, FIRST_PAYMENT_DATE};

// Dereferences the optional untested, so callers must know it is set.
const std::string& made_from(const Loan& loan, int n) {
  return (*loan.schedule.made_from)[static_cast<std::size_t>(n)];
}
}  // namespace

bool rows_from_earlier_terms(const Loan& loan) {
  if (!loan.schedule.made_from) return false;
  for (int n : ROW_FIELDS) {
    if (made_from(loan, n) != loan.terms.field(n).text) return true;
  }
  return false;
}

LoanTerms schedule_terms(const Loan& loan) {
  if (!rows_from_earlier_terms(loan)) return loan.terms;
  LoanTerms earlier = loan.terms;
  for (int n : ROW_FIELDS) earlier.field(n).text = made_from(loan, n);
  // Only texts were put back; the figures are still the current terms' until derived again here.
  derive_loan_figures(earlier);
  return earlier;
}
