/*
 * Gives range-checked, 1-based access to the loan's text fields, their forms and the frequency
 * rows. Copying texts in or out goes through field(), so its check covers them too.
 */
#include "terms/loan_terms.h"

#include <stdexcept>

const FieldForm& field_form(int n) {
  if (n < 1 || n > FIELD_COUNT) throw std::out_of_range("no such terms field");
  // FIELD_FORMS has no unused slot, so field 1 is at index 0.
  return FIELD_FORMS[static_cast<std::size_t>(n - 1)];
}

std::array<TermsField, FIELD_COUNT + 1> labelled_fields() {
  std::array<TermsField, FIELD_COUNT + 1> fields{};
  for (int n = 1; n <= FIELD_COUNT; ++n)
    fields[static_cast<std::size_t>(n)].label = field_form(n).label;
  return fields;
}

TermsField& LoanTerms::field(int n) {
  if (n < 1 || n > FIELD_COUNT) throw std::out_of_range("no such terms field");
  return fields[static_cast<std::size_t>(n)];
}

const TermsField& LoanTerms::field(int n) const {
  // The cast lets both overloads share one range check; nothing is written through it.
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
    for (const FrequencyEntry& f : FREQUENCIES) {
      // Row 5 is the entry whose payment letter is 'E', wherever it is stored.
      if (f.payment_letter == 'A' + k - 1) return f;
    }
  }
  // Payment order also ends here when no entry has the letter.
  return FREQUENCIES[static_cast<std::size_t>(k - 1)];
}

void load_sample_loan(LoanTerms& terms) {
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    const FieldForm& form = field_form(n);
    terms.field(n) = TermsField{form.label, std::string(form.sample_text)};
  }
}
