#include <stdexcept>

#include "engine/state.h"
#include "tests/engine/engine_support.h"

namespace {

void set_row(int k, const Installment& r) {
  schedule.row(k) = r;
}

struct RowCase {
  int k;
  Installment row;
  const char* shown;  // as every screen and printout shows it
};

// Golden rows: the installment number, the due date as month/day/two-digit
// year, then the six figures in their columns.
TEST_F(EngineTest, InstallmentRowText) {
  const RowCase cases[] = {
      {1,
       {131.40, 37.45, 37.45, 93.95, 93.95, 3906.05, 5, 3, 1992},
       "  1 05/03/92    131.40     37.45       37.45       93.95       93.95     3906.05"},
      {2,
       {0, 0, 0, 0, 0, 0, 12, 1, 2005},
       "  2 12/01/05      0.00      0.00        0.00        0.00        0.00        0.00"},
      {600,
       {-0.5, 0, 0, 0, 0, 0, 3, 15, 1999},
       "600 03/15/99     -0.50      0.00        0.00        0.00        0.00        0.00"},
      // A figure too wide for its column is shown whole after a "%".
      {36,
       {12345678.9, 1, 1, 1, 1, 0, 3, 7, 1995},
       " 36 03/07/95%12345678.90      1.00        1.00        1.00        1.00        0.00"},
  };
  for (const RowCase& c : cases) {
    set_row(c.k, c.row);
    EXPECT_EQ(installment_row_text(schedule, c.k), c.shown) << c.k;
  }
}

struct KindCase {
  double amount;
  InstallmentKind kind;
};

TEST_F(EngineTest, ClassifyAgainstTheRegularPayment) {
  enter_terms(SAMPLE_LOAN);
  const std::vector<KindCase> cases = {
      {131.40, InstallmentKind::regular},     {131.41, InstallmentKind::balloon},
      {5000, InstallmentKind::balloon},       {0, InstallmentKind::zero_paid},
      {131.34, InstallmentKind::low_payment}, {-10, InstallmentKind::low_payment},
  };
  for (const KindCase& c : cases) {
    // Installment 5 is a multiple of 5: still regular here.
    schedule.row(5).amount = c.amount;
    EXPECT_EQ(classify(program_loan, 5), c.kind) << c.amount;
  }
}

class SettleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    enter_terms(SAMPLE_LOAN);
    loan_terms.payment_count = 5;
    // Installments of 30 with no interest on 100 owed.
    double balance = 100;
    for (int k = 1; k <= 5; ++k) {
      balance -= 30;
      set_row(k, {30, 1, 1.0 * k, 30, 30.0 * k, balance, 1, 1, 2000});
    }
  }
};

TEST_F(SettleTest, OverpaymentIsTakenOffAndLaterRowsAreEmptied) {
  // Row 4 went to -20: it pays 10 and the loan is repaid there.
  settle_schedule(program_loan, 4);
  EXPECT_EQ(schedule.row(4).amount, 10.0);
  EXPECT_EQ(schedule.row(4).principal_paid, 10.0);
  EXPECT_EQ(schedule.row(4).principal_to_date, 100.0);
  EXPECT_EQ(schedule.row(4).balance, 0.0);
  EXPECT_EQ(schedule.row(5).amount, 0.0);
  EXPECT_EQ(schedule.row(5).balance, 0.0);
  EXPECT_EQ(schedule.row(5).cost, 1.0);  // the other fields keep what they held
  EXPECT_EQ(classify(program_loan, 5), InstallmentKind::zero_paid);
  EXPECT_EQ(schedule.row(3).balance, 10.0);
  EXPECT_TRUE(schedule.recalculated_since_menu);
}

TEST_F(SettleTest, FinalPaymentTakesTheRemainder) {
  schedule.row(5).balance = 12.5;
  settle_final_payment(program_loan);
  EXPECT_EQ(schedule.row(5).amount, 42.5);
  EXPECT_EQ(schedule.row(5).principal_paid, 42.5);
  EXPECT_EQ(schedule.row(5).principal_to_date, 162.5);
  EXPECT_EQ(schedule.row(5).balance, 0.0);
}

// A recalculation that ran to the end stops at the row after the last.
TEST_F(SettleTest, StopAfterTheLastRow) {
  schedule.row(5).balance = -0.06;
  settle_schedule(program_loan, 6);
  EXPECT_EQ(schedule.row(5).amount, 29.94);
  EXPECT_EQ(schedule.row(5).balance, 0.0);
  EXPECT_EQ(schedule.row(6).amount, 0.0);
}

TEST_F(SettleTest, RowsOutsideTheTableAreFailures) {
  EXPECT_THROW(schedule.row(-1), std::out_of_range);
  EXPECT_THROW(schedule.row(602), std::out_of_range);
  EXPECT_NO_THROW(schedule.row(601));
  EXPECT_THROW(installment_row_text(schedule, 602), std::out_of_range);
  EXPECT_THROW(classify(program_loan, -1), std::out_of_range);
}

// A count from new terms that has no row to close leaves the schedule as it
// was: nothing is emptied before the failure.
TEST_F(SettleTest, CountWithoutARowChangesNothing) {
  const Schedule kept = schedule;
  for (float count : {1560.0f, 601.0f, 0.0f, -3.0f}) {
    loan_terms.payment_count = count;
    EXPECT_THROW(settle_schedule(program_loan, 2), std::out_of_range) << count;
    EXPECT_THROW(settle_final_payment(program_loan), std::out_of_range) << count;
    for (int k = 0; k < SCHEDULE_ROWS; ++k) {
      EXPECT_EQ(schedule.row(k).amount, kept.rows[static_cast<std::size_t>(k)].amount);
      EXPECT_EQ(schedule.row(k).balance, kept.rows[static_cast<std::size_t>(k)].balance);
    }
    EXPECT_FALSE(schedule.recalculated_since_menu);
  }
}

// The top-level loop shows the failure and goes on to the main menu.
TEST_F(EngineTest, FailureOutsideTheScheduleIsReported) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  s.run_routine([] { settle_final_payment(program_loan); });
  EXPECT_EQ(s.row(14, 20, 40), "Installment 1560 is outside the schedule") << s.dump();
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  s.keys({key::ENTER});
  EXPECT_EQ(s.run_routine([] { settle_final_payment(program_loan); }).end,
            ProgramEnd::input_closed);
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
}

}  // namespace
