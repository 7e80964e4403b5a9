// The one loan: nine text fields (the master form) and the figures derived
// from them, plus the table of frequencies the two frequency fields offer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terms/frequencies.h"

struct TermsField {
  std::string_view label;
  int entry_limit = 0;  // what may be typed: field_request() reads it for line input
  std::string text;
};

enum FieldNumber : int {
  BORROWER_NAMES = 1,
  LOAN_AMOUNT,
  TERM_YEARS,
  NOMINAL_RATE,
  COMPOUNDS_PER_YEAR,
  PAYMENTS_PER_YEAR,
  LOAN_DATE,
  FIRST_PAYMENT_DATE,
  LENDER_NAME,
};
inline constexpr int FIELD_COUNT = 9;

// The nine fields' texts, field n at [n] (slot 0 unused): the loan as typed.
using TermsTexts = std::array<std::string, FIELD_COUNT + 1>;

struct LoanTerms {
  // Fields 1 to 9; slot 0 is unused so that field n is fields[n].
  std::array<TermsField, FIELD_COUNT + 1> fields{};

  TermsField& field(int n);
  const TermsField& field(int n) const;
  TermsTexts texts() const;
  // Every field's text from |texts|; the derived figures are not touched.
  void set_texts(const TermsTexts& texts);

  std::string& borrower_names() { return fields[BORROWER_NAMES].text; }
  std::string& loan_amount() { return fields[LOAN_AMOUNT].text; }
  std::string& term_years() { return fields[TERM_YEARS].text; }
  std::string& nominal_rate() { return fields[NOMINAL_RATE].text; }
  std::string& compounds_per_year() { return fields[COMPOUNDS_PER_YEAR].text; }
  std::string& payments_per_year() { return fields[PAYMENTS_PER_YEAR].text; }
  std::string& loan_date() { return fields[LOAN_DATE].text; }
  std::string& first_payment_date() { return fields[FIRST_PAYMENT_DATE].text; }
  std::string& lender_name() { return fields[LENDER_NAME].text; }
  const std::string& loan_amount() const { return fields[LOAN_AMOUNT].text; }
  const std::string& term_years() const { return fields[TERM_YEARS].text; }
  const std::string& nominal_rate() const { return fields[NOMINAL_RATE].text; }
  const std::string& payments_per_year() const { return fields[PAYMENTS_PER_YEAR].text; }

  // Derived figures, set by derive_loan_figures().
  double principal = 0;
  float years = 0;
  double compound_count = 0;
  double payment_count_per_year = 0;
  // The count of payments the terms call for. The schedule keeps its own
  // length (schedule_length), which a run may make shorter.
  float payment_count = 0;
  double periodic_rate = 0;
  double regular_payment = 0;
  std::string payment_text;
  std::string payment_word;
  std::string compounding_word;
  // How many times the figures have been derived: a length a run gave the
  // schedule under an earlier derivation gives way to the new count.
  std::uint64_t derivations = 0;
};

extern LoanTerms loan_terms;

// The letter order a frequency list is read in: the payments field reads
// the payment letters (A and E exchanged).
enum class FrequencyOrder { stored, payment_order };

// The frequencies the two lists offer, loaded from FREQUENCIES: letters
// from A in the stored order.
struct FrequencyTable {
  std::array<FrequencyEntry, FREQUENCY_COUNT> rows{};

  // Row by letter, A = 1, in the given order.
  const FrequencyEntry& row(int k, FrequencyOrder order = FrequencyOrder::stored) const;
};

extern FrequencyTable frequency_table;

// The built-in sample loan; the dates and the lender are set by start-up.
void load_sample_loan();
void load_frequency_table();
