// The texts of the report heading, from the loan's fields as typed.
#include "reports/report_heading.h"

#include <gtest/gtest.h>

#include "engine/state.h"
#include "tests/engine/engine_support.h"

namespace {
TEST(ReportHeading, FieldTexts) {
  struct Case {
    std::string (*text)(std::string);
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {heading_term_text, "3", "3.000"},     {heading_term_text, "4.5", "4.500"},
      {heading_term_text, "2.25", "2.250"},  {heading_term_text, "3.16667", "3.166"},
      {heading_term_text, "3.125", "3.125"}, {heading_term_text, "3.", "3."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text(c.typed), c.shown) << c.typed;
}

// Line 3: the amount with its cents, as typed when it has two decimals or
// more.
TEST(ReportHeading, AmountLine) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"4000", "4000.00"},  {"95.5", "95.50"},  {"4000.00", "4000.00"},
      {"12.345", "12.345"}, {"4000.", "4000."},
  };
  Session s;
  s.prepare();
  loan_terms.term_years() = "3.0";
  for (const Case& c : cases) {
    loan_terms.loan_amount() = c.typed;
    EXPECT_EQ(heading_line(program_loan, 3, true, 0), "Mortgage AMOUNT - $" + std::string(c.shown) +
                                                          ",   Amortization TERM - 3.000 Year(s)")
        << c.typed;
  }
}

TEST(ReportHeading, PaymentRateAndCompoundingTexts) {
  EXPECT_EQ(heading_payment_text(" 131.4"), "$131.4");
  EXPECT_EQ(heading_payment_text(" 131.45"), "$131.45");
  EXPECT_EQ(heading_rate_text(0.12), "12");
  EXPECT_EQ(heading_compounding_text(2), "semi-annually");
  EXPECT_EQ(heading_compounding_text(1), "annually");
  EXPECT_EQ(heading_compounding_text(26), "bi-weekly");
}

// The rate per period in per cent, in plain decimals cut to 11 characters:
// the cut never takes away its magnitude.
TEST(ReportHeading, RateTextKeepsItsMagnitude) {
  struct Case {
    double periodic_rate;
    const char* shown;
  };
  const Case cases[] = {
      {0.0093614857982256, ".9361485798"},  // the sample loan
      {0.00001 / 12, ".0000833333"},        // 0.001% compounded monthly
      {0.0000012345, ".00012345"},
      {1.5e-7, ".000015"},
      {1e-14, ".0000000000"},
      {0, "0"},
      // A whole part of more than 11 digits is kept whole.
      {2500005000.0025, "250000500000"},
  };
  for (const Case& c : cases) EXPECT_EQ(heading_rate_text(c.periodic_rate), c.shown) << c.shown;
}

// Line 4: the count of payments the terms call for, and the note only when
// the schedule ends before it.
TEST(ReportHeading, CountOfPayments) {
  struct Case {
    const char* term;  // as the terms screen stores it
    const char* payments;
    int final_installment;
    const char* line;
    const char* note;  // the schedule's only
  };
  const Case cases[] = {
      {"3.0", "12", 36, "Terms : 36 monthly payments of $131.4", "."},
      {"3.0", "12", 23, "Terms : 36 monthly payments of $131.4",
       " (OPTIONALLY REDUCED to 23 payments)."},
      {" 3.166667", "12", 38, "Terms : 38 monthly payments of $125.58", "."},
      {" 3.166667", "2", 6, "Terms : 6 semi-annually payments of $807.07", "."},
      {" 3.166667", "2", 5, "Terms : 6 semi-annually payments of $807.07",
       " (OPTIONALLY REDUCED to 5 payments)."},
  };
  Session s;
  s.prepare();
  for (const Case& c : cases) {
    enter_terms({"4000.00", c.term, "11.50", "2", c.payments});
    EXPECT_EQ(heading_line(program_loan, 4, true, c.final_installment),
              std::string(c.line) + c.note)
        << c.term;
    EXPECT_EQ(heading_line(program_loan, 4, false, c.final_installment), c.line) << c.term;
  }
}

// Lines 4 and 5 name the frequencies in words: every frequency of the lists,
// paid at its own frequency (daily interest is paid weekly: a daily payment
// cannot be chosen).
TEST(ReportHeading, FrequencyWords) {
  struct Case {
    const char* compounds;
    const char* payments;
    const char* payment_line;
    const char* rate_line;
  };
  const Case cases[] = {
      {"2", "2", "Terms : 6 semi-annually payments of $807.07",
       "NOMINAL Annual Rate - 11.50%,   compounded semi-annually (5.750000000%)"},
      {"1", "1", "Terms : 3 annually payments of $1651.11",
       "NOMINAL Annual Rate - 11.50%,   compounded annually (11.5%)"},
      {"4", "4", "Terms : 12 quarterly payments of $398.86",
       "NOMINAL Annual Rate - 11.50%,   compounded quarterly (2.875000000%)"},
      {"6", "6", "Terms : 18 bi-monthly payments of $264.86",
       "NOMINAL Annual Rate - 11.50%,   compounded bi-monthly (1.916666666%)"},
      {"12", "12", "Terms : 36 monthly payments of $131.9",
       "NOMINAL Annual Rate - 11.50%,   compounded monthly (.9583333333%)"},
      {"26", "26", "Terms : 78 bi-weekly payments of $60.75",
       "NOMINAL Annual Rate - 11.50%,   compounded bi-weekly (.4423076923%)"},
      {"52", "52", "Terms : 156 weekly payments of $30.35",
       "NOMINAL Annual Rate - 11.50%,   compounded weekly (.2211538461%)"},
      {"365", "52", "Terms : 156 weekly payments of $30.34",
       "NOMINAL Annual Rate - 11.50%,   compounded daily (.2207565213%)"},
  };
  Session s;
  s.prepare();
  for (const Case& c : cases) {
    enter_terms({"4000.00", "3.0", "11.50", c.compounds, c.payments});
    EXPECT_EQ(heading_line(program_loan, 4, false, 0), c.payment_line) << c.compounds;
    EXPECT_EQ(heading_line(program_loan, 5, false, 0), c.rate_line) << c.compounds;
  }
}
}  // namespace
