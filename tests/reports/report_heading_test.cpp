// The texts of the report heading, from the loan's fields as typed.
#include "reports/report_heading.h"

#include <gtest/gtest.h>

namespace {
TEST(ReportHeading, FieldTexts) {
  struct Case {
    std::string (*text)(std::string);
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {heading_amount_text, "4000", "4000.00"},
      {heading_amount_text, "95.5", "95.50"},
      {heading_amount_text, "4000.00", "4000.00"},
      {heading_amount_text, "12.345", "12.345"},
      {heading_amount_text, "4000.", "4000."},
      {heading_term_text, "3", "3.000"},
      {heading_term_text, "4.5", "4.500"},
      {heading_term_text, "2.25", "2.250"},
      {heading_term_text, "3.16667", "3.166"},
      {heading_term_text, "3.125", "3.125"},
      {heading_term_text, "3.", "3."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text(c.typed), c.shown) << c.typed;
}

TEST(ReportHeading, PaymentRateAndCompoundingTexts) {
  EXPECT_EQ(heading_payment_text(" 131.4"), "$131.4");
  EXPECT_EQ(heading_payment_text(" 131.45"), "$131.45");
  EXPECT_EQ(heading_rate_text(0.0093614857982256), ".9361485798");
  EXPECT_EQ(heading_rate_text(0.12), "12");
  EXPECT_EQ(heading_compounding_text(2), "semi-annually");
  EXPECT_EQ(heading_compounding_text(1), "annually");
  EXPECT_EQ(heading_compounding_text(26), "bi-weekly");
}
}  // namespace
