// The calculation, R and B as operations: the same schedule without a
// screen as the screen sessions make, and the refusals they give.
#include "engine/operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/schedule.h"
#include "engine/state.h"
#include "platform/console.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "terms/state.h"
#include "tests/engine/engine_support.h"
#include "tests/support/session.h"

namespace {

// One use of each run, as keys typed from start-up and as the requests that
// say the same.
struct RunsCase {
  const char* name;
  std::vector<std::string> keys;
  CalculationRequest calculation;
  RangeRequest range;
  BalloonEntry balloon;
};
PRINTS_AS_ITS_NAME(RunsCase)

const std::vector<RunsCase> RUNS = {
    {"all_then_150_from_13_then_1000_added_at_20",
     {key::ENTER, "i",        key::END,   key::ENTER, key::ENTER, key::ENTER, "r",
      "150",      key::ENTER, "13",       key::ENTER, key::ENTER, "b",        "20",
      key::ENTER, "1000",     key::ENTER, "a",        key::ENTER, key::ENTER},
     {36, {}},
     {150, 13, {}},
     {20, 1000, false}},
    // A typed count and corrected first costs: the count is the length R
    // and B then work to.
    {"30_at_40_then_none_from_1_at_38_then_zero_at_25",
     {key::ENTER, "i", key::END, "30",       key::ENTER, "40",       key::ENTER, key::ENTER,
      key::ENTER, "r", "n",      key::ENTER, key::ENTER, "38",       key::ENTER, key::ENTER,
      key::ENTER, "b", "25",     key::ENTER, "0",        key::ENTER, key::ENTER, key::ENTER},
     {30, {40.0, nullptr}},
     {0, 1, {38.0, nullptr}},
     {25, 0, true}},
};

class NoScreen : public testing::TestWithParam<RunsCase> {};

TEST_P(NoScreen, OperationsGiveTheSessionsSchedule) {
  const RunsCase& c = GetParam();
  std::string first_payment_date;
  Schedule shown;
  long shown_length = 0;
  {
    Session s;
    for (const std::string& k : c.keys) s.keys({k});
    ASSERT_EQ(s.run().end, ProgramEnd::input_closed);
    ASSERT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage")
        << s.dump();
    first_payment_date = loan_terms.first_payment_date();
    shown = schedule;
    shown_length = schedule_length();
  }

  // The same terms, with nothing to draw on: any screen call would throw.
  remove_backend();
  ASSERT_THROW(screen(), std::logic_error);
  reset_terms_state();
  reset_engine_state();
  load_sample_loan();
  load_frequency_table();
  loan_terms.first_payment_date() = first_payment_date;
  derive_loan_figures();

  const RunResult calculated = calculate_installments(c.calculation);
  ASSERT_TRUE(calculated.done()) << calculated.reason;
  EXPECT_EQ(calculated.final_installment, c.calculation.count);
  const RunResult range = apply_alternate_amount(c.range);
  ASSERT_TRUE(range.done()) << range.reason;
  const RunResult balloon = apply_balloon_entry(c.balloon);
  ASSERT_TRUE(balloon.done()) << balloon.reason;
  EXPECT_EQ(balloon.final_installment, shown.final_installment(static_cast<int>(shown_length)));

  EXPECT_EQ(schedule_length(), shown_length);
  EXPECT_EQ(schedule.dated_rows, shown.dated_rows);
  EXPECT_TRUE(schedule.schedule_ready);
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    EXPECT_EQ(schedule.row(k), shown.row(k)) << "row " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, NoScreen, testing::ValuesIn(RUNS), case_name<RunsCase>);

class OperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    remove_backend();
    reset_terms_state();
    reset_engine_state();
    load_sample_loan();
    load_frequency_table();
    loan_terms.first_payment_date() = "04-07-1992";
    derive_loan_figures();
  }
};

// A first cost so low that installment 1 repays the whole loan leaves
// nothing owed to charge installment 2 on: refused whenever there is an
// installment 2, and the schedule is left as it was.
TEST_F(OperationsTest, FirstCostThatRepaysAtOnceIsRefusedFromTwoInstallments) {
  struct Case {
    int count;
    double first_cost;
    bool refused;
  };
  // 131.40 paid on 4000 owed: a cost of -3868.60 or less repays it all.
  const Case cases[] = {
      {1, -4000, false}, {2, -4000, true},  {2, -3868.6, true}, {2, -3868.5, false},
      {3, -4000, true},  {36, -4000, true}, {36, 37.45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.first_cost));
    reset_engine_state();
    const RunResult run = calculate_installments({c.count, {c.first_cost, nullptr}});
    if (c.refused) {
      EXPECT_EQ(run.refusal, Refusal::first_cost);
      EXPECT_EQ(run.reason,
                "Type an interest cost above -3868.60: a lower one repays the loan at once.");
      EXPECT_EQ(schedule.row(1).amount, 0.0);
      EXPECT_FALSE(schedule.schedule_ready);
    } else {
      EXPECT_TRUE(run.done()) << run.reason;
      EXPECT_EQ(schedule.row(1).cost, c.first_cost);
      EXPECT_EQ(schedule.row(schedule.final_installment(c.count)).balance, 0.0);
    }
  }
}

// The same at the calculation's prompt: a count of 2 typed, a first cost
// that repays the loan at installment 1 is asked again, with the bell and
// why; the cost then confirmed carries the run to installment 2.
TEST_F(EngineTest, FirstCostThatRepaysAtOnceIsAskedAgainForTwoInstallments) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({"2", key::ENTER, "-4000", key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(refusal_note_text(),
            "Type an interest cost above -3868.60: a lower one repays the loan at once.");
  EXPECT_NE(s.row(22).find("a lower one repays the loan at once."), std::string::npos) << s.dump();

  enter_terms(SAMPLE_LOAN);
  run_calculation({"2", key::ENTER, "-4000", key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 2);
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_GT(schedule.row(1).balance, 0);
  EXPECT_EQ(schedule.row(2).balance, 0.0);
  EXPECT_EQ(schedule_length(), 2);
}

// What each run refuses, and that a refused run changes nothing.
TEST_F(OperationsTest, RefusalsLeaveTheScheduleAsItWas) {
  ASSERT_TRUE(calculate_installments({36, {}}).done());
  const Schedule kept = schedule;
  struct Case {
    const char* name;
    RunResult run;
    Refusal refusal;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"count_of_0", calculate_installments({0, {}}), Refusal::count,
       "Type a number of payments from 1 to 36."},
      {"count_of_37", calculate_installments({37, {}}), Refusal::count,
       "Type a number of payments from 1 to 36."},
      {"start_of_37", apply_alternate_amount({150, 37, {}}), Refusal::installment,
       "Type a payment number from 1 to 36."},
      {"start_of_0.5", apply_alternate_amount({150, 0.5, {}}), Refusal::installment,
       "Type a payment number from 1 to 36."},
      {"installment_0", apply_balloon_entry({0, 100, false}), Refusal::installment,
       "Type an installment from 1 to 36."},
      {"installment_37", apply_balloon_entry({37, 100, false}), Refusal::installment,
       "Type an installment from 1 to 36."},
      {"first_cost_in_r", apply_alternate_amount({150, 1, {-4000.0, nullptr}}), Refusal::first_cost,
       "Type an interest cost above -3850.00: a lower one repays the loan at once."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run.refusal, c.refusal);
    EXPECT_EQ(c.run.reason, c.reason);
    EXPECT_EQ(c.run.final_installment, 0);
  }
  for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), kept.row(k)) << k;

  // Paid off at 23, R starts no later.
  ASSERT_TRUE(apply_alternate_amount({200, 1, {}}).done());
  const RunResult late = apply_alternate_amount({150, 24, {}});
  EXPECT_EQ(late.refusal, Refusal::start_after_repaid);
  EXPECT_EQ(late.reason, "Type a payment number from 1 to 23: the loan is repaid at payment 23.");

  loan_terms.nominal_rate() = "-5";
  derive_loan_figures();
  const RunResult figures = apply_balloon_entry({5, 100, false});
  EXPECT_EQ(figures.refusal, Refusal::figures);
  EXPECT_EQ(figures.reason, loan_figures_refusal());
}

// A balance that would grow beyond what can be held to the cent puts the
// schedule back as it was before the run.
TEST_F(OperationsTest, MoneyLimitPutsTheScheduleBack) {
  ASSERT_TRUE(calculate_installments({36, {}}).done());
  const Schedule kept = schedule;
  loan_terms.nominal_rate() = "2500";
  loan_terms.compounds_per_year() = "365";
  derive_loan_figures();
  ASSERT_TRUE(loan_figures_valid());
  const RunResult run = calculate_installments({36, {}});
  EXPECT_EQ(run.refusal, Refusal::money_limit);
  EXPECT_EQ(run.reason, "The balance would grow too large to be held to the cent.");
  for (int k = 0; k < SCHEDULE_ROWS; ++k) EXPECT_EQ(schedule.row(k), kept.row(k)) << k;
}

// The count calculated is the schedule's length until the terms are
// derived again, whatever they then are; R and B never shorten it.
TEST_F(OperationsTest, LengthFollowsTheRunsUntilTheTermsAreDerived) {
  ASSERT_TRUE(calculate_installments({12, {}}).done());
  EXPECT_EQ(schedule_length(), 12);
  EXPECT_EQ(loan_terms.payment_count, 36.0f);
  ASSERT_TRUE(apply_alternate_amount({500, 1, {}}).done());
  EXPECT_LT(schedule.final_installment(12), 10);
  ASSERT_TRUE(apply_balloon_entry({10, 0, true}).done());
  EXPECT_EQ(schedule_length(), 12);
  derive_loan_figures();
  EXPECT_EQ(schedule_length(), 36);

  loan_terms.payments_per_year() = "52";
  loan_terms.term_years() = "30";
  derive_loan_figures();
  EXPECT_EQ(schedule_length(), 1560);
  ASSERT_TRUE(apply_balloon_entry({600, 0, true}).done());
  EXPECT_EQ(schedule_length(), 600);
  EXPECT_EQ(loan_terms.payment_count, 1560.0f);
}

// A rework that leaves a rest below half a cent (it shows as 0.00) ends the
// schedule there: that installment takes the rest into its payment and is
// the final one, and the installments after it are emptied. The rest was
// carried on to the last installment, which then paid 0.00 as the final
// payment while the schedule showed the loan repaid earlier.
TEST_F(OperationsTest, ARestBelowACentEndsTheScheduleWhereItShows) {
  struct Case {
    const char* name;
    LoanTexts terms;
    int count;
    std::function<void()> reworks;
    int final_installment;
    double final_payment;
  };
  const Case cases[] = {
      // Installment 57 still holds what it owed after the first entry; the
      // second recalculates the balances before it a few units in the last
      // place higher, and 57 leaves 5.8e-11 owed.
      {"two_entries_of_b",
       {"494302", "15", "7.060", "12", "4"},
       60,
       [] {
         ASSERT_TRUE(apply_balloon_entry({39, 32650, false}).done());
         ASSERT_TRUE(apply_balloon_entry({18, 13457.44, true}).done());
       },
       57,
       7619.02},
      // 130.12 owed after installment 35 and 131.40 paid there: an
      // alternate of 261.517 from 35 leaves three tenths of a cent.
      {"r_amount_typed_to_the_tenth_of_a_cent",
       {"4000.00", "3.0", "11.50", "2", "12"},
       36,
       [] {
         ASSERT_TRUE(apply_alternate_amount({261.517, 35, {}}).done());
       },
       35,
       261.52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter_terms(c.terms);
    ASSERT_TRUE(calculate_installments({c.count, {}}).done());
    c.reworks();
    EXPECT_EQ(schedule.final_installment(c.count), c.final_installment);
    const Installment& last = schedule.row(c.final_installment);
    EXPECT_EQ(last.balance, 0.0);
    EXPECT_EQ(round_cents(last.amount), c.final_payment);
    EXPECT_NEAR(last.principal_paid, last.amount - last.cost, 1e-9);
    EXPECT_NEAR(last.principal_to_date, text_value(c.terms.amount), 1e-6);
    expect_emptied_after(c.final_installment, c.count);
  }
}

}  // namespace
