/*
 * Defines the program's one loan and its frequency table, and gives access to both by numbers that
 * start at 1. Both globals start blank, so load_sample_loan and load_frequency_table must run
 * before fields have labels or rows have letters. A field or row number out of range throws
 * std::out_of_range.
 */
#include "terms/loan_terms.h"

#include <stdexcept>

LoanTerms loan_terms;
FrequencyTable frequency_table;

namespace {
struct SampleField {
  std::string_view label;
  int entry_limit;
  std::string_view text;
};

// Fields 1 to 9: label, what line input admits for it, and sample text.
constexpr std::array<SampleField, FIELD_COUNT> SAMPLE_FIELDS{{
    {"Mortgagor(s) NAME(S)", 45, "Oskar Brendelmeyer"},
    {"Mortgage AMOUNT", -10, "4000.00"},
    {"Amortization TERM (years)", 8, "3.0"},
    {"NOMINAL Annual Rate (%)", -7, "11.50"},
    {"Interest COMPOUNDS yearly", 1, "2"},
    {"Yearly PAYMENTS", 1, "12"},
    {"LOAN (TRANSACTION) Date", 10, ""},
    {"FIRST PAYMENT Date", 10, ""},
    {"Lending Company NAME", 30, ""},
}};
}  // namespace

TermsField& LoanTerms::field(int n) {
  if (n < 1 || n > FIELD_COUNT) throw std::out_of_range("no such terms field");
  return fields[static_cast<std::size_t>(n)];
}

const TermsField& LoanTerms::field(int n) const {
  // Shares the range check; the cast is harmless because the other overload changes nothing.
  return const_cast<LoanTerms*>(this)->field(n);
}

TermsTexts LoanTerms::texts() const {
  TermsTexts t{};
  for (int n = 1; n <= FIELD_COUNT; ++n) t[static_cast<std::size_t>(n)] = field(n).text;
  return t;
}

void LoanTerms::set_texts(const TermsTexts& t) {
  for (int n = 1; n <= FIELD_COUNT; ++n) field(n).text = t[static_cast<std::size_t>(n)];
}

const FrequencyEntry& FrequencyTable::row(int k, FrequencyOrder order) const {
  if (k < 1 || k > FREQUENCY_COUNT) throw std::out_of_range("no such frequency row");
  if (order == FrequencyOrder::payment_order) {
    for (const FrequencyEntry& f : rows) {
      // In payment order k = 1 seeks 'A', which the monthly row carries, and k = 5 seeks 'E', the
      // semi-annual one.
      if (f.payment_letter == 'A' + k - 1) return f;
    }
  }
  // Also reached in payment order when no letter matches, as before the table is loaded.
  return rows[static_cast<std::size_t>(k - 1)];
}

void load_sample_loan() {
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    const auto& sample = SAMPLE_FIELDS[static_cast<std::size_t>(n - 1)];
    // Replaces label, limit and text together; the derived figures stay as they were until
    // derive_loan_figures runs.
    loan_terms.field(n) = TermsField{sample.label, sample.entry_limit, std::string(sample.text)};
  }
}

void load_frequency_table() {
  frequency_table = FrequencyTable{FREQUENCIES};
}
