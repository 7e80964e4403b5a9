#include "engine/schedule_terms.h"

#include <array>
#include <cstddef>

#include "engine/schedule.h"
#include "shell/palette.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "terms/loan_figures.h"

namespace {
constexpr std::array<int, 6> ROW_FIELDS{LOAN_AMOUNT,        TERM_YEARS,        NOMINAL_RATE,
                                        COMPOUNDS_PER_YEAR, PAYMENTS_PER_YEAR, FIRST_PAYMENT_DATE};

constexpr std::string_view EARLIER_TERMS_NOTE =
    "Schedule from the terms before the last change: [I], then [END], recalculates.";

const std::string& made_from(int n) {
  return (*schedule.made_from)[static_cast<std::size_t>(n)];
}

LoanTerms earlier_terms;
}  // namespace

bool rows_from_earlier_terms() {
  if (!schedule.made_from) return false;
  for (int n : ROW_FIELDS) {
    if (made_from(n) != loan_terms.field(n).text) return true;
  }
  return false;
}

const LoanTerms& schedule_terms() {
  if (!rows_from_earlier_terms()) return loan_terms;
  earlier_terms = loan_terms;
  for (int n : ROW_FIELDS) earlier_terms.field(n).text = made_from(n);
  derive_loan_figures(earlier_terms);
  return earlier_terms;
}

void show_earlier_terms_note(int row) {
  if (rows_from_earlier_terms()) show_aside(row, EARLIER_TERMS_NOTE, palette::normal);
}

void hold_earlier_terms_note() {
  if (rows_from_earlier_terms()) hold_menu_line(EARLIER_TERMS_NOTE);
}
