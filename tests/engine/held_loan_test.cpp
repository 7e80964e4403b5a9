// The loan set aside and put back: whatever another loan does in between
// (new terms, a calculation, reworks, a throw), the program holds its own
// loan again afterwards, field for field and row for row.
#include "engine/held_loan.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/state.h"
#include "platform/console.h"
#include "terms/loan_figures.h"
#include "terms/state.h"

namespace {

// Each test starts from a loan whose state is set away from plain defaults: 30 installments
// calculated, a first cost of 40.00, a balloon entry, and range and balloon values put in by hand.
// A part that HeldLoan failed to put back would then show up as a difference.
class HeldLoanTest : public testing::Test {
 protected:
  void SetUp() override {
    remove_backend();
    reset_terms_state();
    reset_engine_state();
    load_sample_loan(loan_terms);
    loan_terms.first_payment_date() = "04-07-1992";
    derive_loan_figures(loan_terms);
    program_loan.keep_run_record = true;
    ASSERT_TRUE(calculate_installments(program_loan, {30, {40.0, nullptr}}).done());
    ASSERT_TRUE(apply_balloon_entry(program_loan, {12, 1000, false}).done());
    range_state.alternate_text = "150.00";
    balloon_state.entry_count = 3;
  }
  // The program's loan is a global that outlives the fixture, so the flag is cleared for tests
  // that run later.
  void TearDown() override { program_loan.keep_run_record = false; }

  // The caller passes copies taken before the other loan; the literals checked here are the ones
  // SetUp stored.
  void expect_as_set_up(const Schedule& rows, const std::vector<RecordedRun>& runs,
                        const TermsTexts& texts, double payment, long length) {
    for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), rows.row(k)) << k;
    EXPECT_EQ(schedule.dated_rows, rows.dated_rows);
    EXPECT_EQ(schedule.schedule_ready, rows.schedule_ready);
    EXPECT_EQ(schedule_length(program_loan), length);
    EXPECT_EQ(program_loan.recorded_runs.size(), runs.size());
    EXPECT_EQ(loan_terms.texts(), texts);
    EXPECT_EQ(loan_terms.regular_payment, payment);
    EXPECT_TRUE(program_loan.keep_run_record);
    EXPECT_EQ(range_state.alternate_text, "150.00");
    EXPECT_EQ(balloon_state.entry_count, 3);
    EXPECT_EQ(program_loan.count_to_calculate, 30);
  }
};

// Another loan read in between, left by a return or by a throw.
TEST_F(HeldLoanTest, PutsTheLoanBackHoweverTheReadingEnds) {
  const Schedule rows = schedule;
  const std::vector<RecordedRun> runs = program_loan.recorded_runs;
  const TermsTexts texts = loan_terms.texts();
  const double payment = loan_terms.regular_payment;
  const long length = schedule_length(program_loan);
  // The throwing pass starts from what the returning pass put back, so both must restore in full.
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "a throw" : "a return");
    try {
      // Declared inside the try so that its destructor runs at the closing brace or, on a throw,
      // during unwinding before the handler's body; either way the loan is back by the check
      // below.
      const HeldLoan held;
      reset_engine_state();
      load_sample_loan(loan_terms);
      loan_terms.loan_amount() = "85000.00";
      loan_terms.first_payment_date() = "01-01-2000";
      derive_loan_figures(loan_terms);
      program_loan.keep_run_record = false;
      ASSERT_TRUE(calculate_installments(program_loan, {36, {}}).done());
      range_state = RangeState{};
      balloon_state = BalloonState{};
      // Proves the other loan really replaced row 1; otherwise the comparison afterwards could
      // pass with nothing restored.
      ASSERT_NE(schedule.row(1).amount, rows.row(1).amount);
      if (throws) throw std::runtime_error("reading stopped");
    } catch (const std::runtime_error&) {
      EXPECT_TRUE(throws);
    }
    expect_as_set_up(rows, runs, texts, payment, length);
  }
}

}  // namespace
