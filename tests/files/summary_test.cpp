// The summary of a loan without reworks is read off the loan itself: it
// gives what the plain schedule, worked out in full, gives.
#include "files/summary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/loan.h"
#include "files/loan_file.h"

namespace {
// A loan of the sample's terms with |amount|, then |more| members.
std::string loan_text(const std::string& amount, const std::string& more = "") {
  return R"({"format": "kestram8 loan", "version": 1, "borrower": "Oskar Brendelmeyer",
 "amount": ")" +
         amount +
         R"(", "term": "3.0", "rate": "11.50", "compounding": "semi-annually",
 "payments": "monthly", "loan_date": "1992-03-07", "first_payment_date": "1992-04-07",
 "lender": "Bramblewick Loans Inc.")" +
         more + "}";
}

// The sample's terms with 4000.00 as a calculation keeps them.
const std::string TERMS_4000 = R"("terms": {"borrower": "Oskar Brendelmeyer", "amount": "4000.00",
 "term": "3.0", "rate": "11.50", "compounding": "semi-annually", "payments": "monthly",
 "loan_date": "1992-03-07", "first_payment_date": "1992-04-07",
 "lender": "Bramblewick Loans Inc."})";

struct SummaryCase {
  const char* name;
  std::string text;
  // The payment the loan's terms call for is not the calculation's.
  bool terms_changed;
};

const SummaryCase CASES[] = {
    {"no_calculation", loan_text("4000.00"), false},
    {"calculated_in_full", loan_text("4000.00", R"(, "calculation": {"count": 36})"), false},
    {"calculation_cut_short",
     loan_text("4000.00", R"(, "calculation": {"count": 20, "first_cost": "37.00"})"), false},
    {"terms_changed_after_the_calculation",
     loan_text("5000.00", R"(, "calculation": {"count": 36, )" + TERMS_4000 + "}"), true},
};

TEST(SummaryWithoutReworks, AsThePlainScheduleWorkedOutInFull) {
  for (const SummaryCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Loan loan;
    const LoanFileRead read = ready_loan(loan, read_loan_file_text(c.text, loan));
    ASSERT_TRUE(read.loan) << read.field << ": " << read.reason;
    ASSERT_LE(read.loan->runs.size(), 1u);
    LoanSummary summary;
    ASSERT_EQ(summarise_loan(loan, *read.loan, summary), "");
    EXPECT_FALSE(summary.plain);

    Loan plain;
    ASSERT_EQ(plain_schedule(*read.loan, plain), "");
    EXPECT_EQ(summary.schedule.regular_payment, shown_amount(plain.terms.regular_payment));
    EXPECT_EQ(summary.schedule.regular_payment == shown_amount(loan.terms.regular_payment),
              !c.terms_changed);
    // The plain schedule's own figures are the loan's.
    LoanFile calculation = *read.loan;
    calculation.texts = plain.terms.texts();
    calculation.length = 0;
    LoanSummary of_plain;
    ASSERT_EQ(summarise_loan(plain, calculation, of_plain), "");
    EXPECT_EQ(summary.schedule, of_plain.schedule);
    EXPECT_GT(summary.schedule.installments, 1);
  }
}
}  // namespace
