#include <cmath>
#include <tuple>

#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "tests/engine/engine_support.h"
#include "tests/support/golden.h"

namespace {

using Date = std::tuple<int, int, int>;  // month, day, year

Date due_date(int k) {
  const Installment& r = schedule.row(k);
  return {r.due_month, r.due_day, r.due_year};
}

// The four relations every computed row keeps with the one before it.
void expect_rows_chained(int last) {
  for (int k = 1; k <= last; ++k) {
    const Installment& p = schedule.row(k - 1);
    const Installment& r = schedule.row(k);
    SCOPED_TRACE(k);
    EXPECT_EQ(r.cost, round_cents(r.cost));
    EXPECT_EQ(r.cost_to_date, p.cost_to_date + r.cost);
    // The last row's payment and principal take in its remainder separately.
    if (k < last) {
      EXPECT_EQ(r.principal_paid, r.amount - r.cost);
    } else {
      EXPECT_NEAR(r.principal_paid, r.amount - r.cost, 1e-9);
    }
    EXPECT_NEAR(r.principal_to_date, p.principal_to_date + r.principal_paid, 1e-9);
    // The last row's balance is settled to 0.
    if (k < last) {
      EXPECT_EQ(r.balance, p.balance - r.principal_paid);
    }
  }
}

TEST_F(EngineTest, SampleLoanWholeSchedule) {
  calculate_all(SAMPLE_LOAN);
  EXPECT_EQ(schedule.row(0).balance, 4000.0);
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_EQ(schedule.row(2).cost, 36.57);
  EXPECT_EQ(schedule.row(3).cost, 35.68);
  for (int k = 1; k <= 35; ++k) EXPECT_EQ(schedule.row(k).amount, 131.40) << k;
  expect_rows_chained(36);

  const Installment& last = schedule.row(36);
  EXPECT_EQ(round_cents(last.amount), 131.34);
  EXPECT_EQ(round_cents(last.principal_paid), 130.12);
  EXPECT_EQ(last.cost, 1.22);
  EXPECT_EQ(round_cents(last.cost_to_date), 730.34);
  EXPECT_EQ(round_cents(last.principal_to_date), 4000.00);
  EXPECT_EQ(last.balance, 0.0);
  for (int k = 1; k < 36; ++k) EXPECT_GT(schedule.row(k).balance, 0) << k;

  // Due dates from the first payment date 04-07-1992, one a month.
  EXPECT_EQ(due_date(1), Date(4, 7, 1992));
  EXPECT_EQ(due_date(36), Date(3, 7, 1995));

  EXPECT_TRUE(schedule.schedule_ready);
  EXPECT_TRUE(schedule.recalculated_since_menu);
  EXPECT_EQ(schedule_length(), 36);
}

TEST_F(EngineTest, InterestFreeScheduleChargesNothing) {
  calculate_all({"4000.00", "3.0", "0", "2", "12"});
  for (int k = 1; k <= 36; ++k) EXPECT_EQ(schedule.row(k).cost, 0.0) << k;
  EXPECT_EQ(round_cents(schedule.row(36).amount), 111.15);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_EQ(round_cents(schedule.row(36).principal_to_date), 4000.00);
}

// The run's prompts, rows 11 to 24: its title bar, the blue rows and the
// blinking mark at column 38.
const char* const RUN_PROMPT_COLOURS = R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)";

// The run's title bar, the count the terms call for and the prompt, the
// blinking mark at column 38.
TEST_F(EngineTest, CountPromptScreen) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
          --- Now calculating a new or revised mortgage schedule ---


           The mortgage calls for 36 monthly paymentsto be repaid.

                 Depress [ENTER] to calculate all 36 payments,

               or type the [NUMBER of PAYMENTS] required below.

                                     >)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 11, RUN_PROMPT_COLOURS));
  EXPECT_FALSE(schedule.schedule_ready);
}

// The count is capped at the schedule's 600 rows before it is shown.
TEST_F(EngineTest, LongLoanIsCutAt600Installments) {
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560.0f);
  const double regular = loan_terms.regular_payment;
  run_calculation({});
  EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
           The mortgage calls for 600 weekly paymentsto be repaid.

                Depress [ENTER] to calculate all 600 payments,)"));

  calculate_all({"4000.00", "30", "11.50", "2", "52"});
  EXPECT_EQ(loan_terms.regular_payment, regular);
  EXPECT_EQ(schedule_length(), 600);
  for (int k = 1; k < 600; ++k) EXPECT_EQ(schedule.row(k).amount, regular) << k;
  expect_rows_chained(600);
  const Installment& last = schedule.row(600);
  EXPECT_EQ(last.balance, 0.0);
  EXPECT_NEAR(last.amount, schedule.row(599).balance + last.cost, 1e-9);
  EXPECT_GT(last.amount, 20 * regular);
  EXPECT_NEAR(last.principal_to_date, 4000.0, 1e-9);
}

// Terms beyond the table: a line above the count says what the terms call
// for, and that the last of the 600 pays the rest; it stays while a count
// is refused below it.
TEST_F(EngineTest, CountPromptSaysTheTermsCallForMoreThanTheTable) {
  enter_terms({"420000.00", "30", "6.875", "12", "26"});
  ASSERT_EQ(loan_terms.payment_count, 780.0f);
  const std::string prompt = R"(
          --- Now calculating a new or revised mortgage schedule ---
  The terms call for 780 payments; a schedule holds 600, the last a balloon.

          The mortgage calls for 600 bi-weekly paymentsto be repaid.

                Depress [ENTER] to calculate all 600 payments,

               or type the [NUMBER of PAYMENTS] required below.

                                     >)";
  run_calculation({});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, prompt)) << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 11, RUN_PROMPT_COLOURS));
  run_calculation({"700", key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, prompt)) << s.dump();
  EXPECT_EQ(s.row_trimmed(22), "                   Type a number of payments from 1 to 600.");
}

TEST_F(EngineTest, TypedCountShortensTheSchedule) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({"12", key::ENTER, key::ENTER});
  EXPECT_EQ(schedule_length(), 12);
  for (int k = 1; k < 12; ++k) EXPECT_EQ(schedule.row(k).amount, 131.40) << k;
  expect_rows_chained(12);
  const Installment& last = schedule.row(12);
  EXPECT_EQ(last.balance, 0.0);
  EXPECT_NEAR(last.amount, schedule.row(11).balance + last.cost, 1e-9);
  EXPECT_GT(last.amount, 2000);
  // The quick-scan covers the 12 installments, the last a balloon.
  EXPECT_TRUE(screen_block_is(s.screen(), 13, R"(
      1 xxxx│xxxx│xB









   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 12 03/07/93   2944.06     27.31      389.46     2916.75     4000.00        0.00)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 13, R"(
nnnnnnnnnnnnnnnnnnnrnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
}

// A count of exactly 0 means all of them, like ENTER alone.
TEST_F(EngineTest, CountTypedAsZeroCalculatesAll) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({"0", key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 0);
  EXPECT_EQ(schedule_length(), 36);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_EQ(round_cents(schedule.row(36).amount), 131.34);
}

struct RefusedCount {
  const char* name;
  const char* typed;
};
PRINTS_AS_ITS_NAME(RefusedCount)

const std::vector<RefusedCount> REFUSED_COUNTS = {
    {"above_the_loan", "37"}, {"far_above_the_loan", "999"}, {"negative", "-5"},
    {"rounds_to_zero", ".4"}, {"half_rounds_to_zero", ".5"}, {"negative_rounds_to_zero", "-.4"},
};

class CountRefusal : public EngineTest, public testing::WithParamInterface<RefusedCount> {};

// Nothing of the refused count is left where the next one is typed.
TEST_P(CountRefusal, BellAndTheSamePromptAgain) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({GetParam().typed, key::ENTER, "1"});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
           The mortgage calls for 36 monthly paymentsto be repaid.

                 Depress [ENTER] to calculate all 36 payments,

               or type the [NUMBER of PAYMENTS] required below.

                                     >  1)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 20, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
  EXPECT_FALSE(schedule.schedule_ready);
  EXPECT_EQ(schedule.row(1).amount, 0.0);
}

// The bell alone left the user guessing: a line below the prompt now says
// which counts are taken, in the terms' own figures, until the next key.
TEST_P(CountRefusal, SaysWhichCountsAreTaken) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({GetParam().typed, key::ENTER});
  EXPECT_EQ(refusal_note_text(), "Type a number of payments from 1 to 36.");
  EXPECT_TRUE(screen_block_is(s.screen(), 20, R"(
                                     >

                    Type a number of payments from 1 to 36.)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 20, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnnnnnnn)"));

  run_calculation({GetParam().typed, key::ENTER, "1"});
  EXPECT_EQ(s.row_trimmed(22), "");
}

// After the refusal a sound count is taken at the same prompt.
TEST_P(CountRefusal, NextCountIsTaken) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({GetParam().typed, key::ENTER, "10", key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(schedule_length(), 10);
  EXPECT_EQ(schedule.row(10).balance, 0.0);
  EXPECT_TRUE(schedule.schedule_ready);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountRefusal, testing::ValuesIn(REFUSED_COUNTS),
                         case_name<RefusedCount>);

// The title bar of the run stays above the cleared rows.
TEST_F(EngineTest, FirstCostPromptScreen) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
          --- Now calculating a new or revised mortgage schedule ---


                   The first payment Interest cost is  37.45

               If  37.45 is acceptable then depress [ENTER], or

                   type the [CORRECTED INTEREST] cost below.

                                     >)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 11, RUN_PROMPT_COLOURS));
}

TEST_F(EngineTest, CorrectedFirstCostIsConfirmedWithTwoDecimals) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER, "40", key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
                   The first payment Interest cost is 40.00

               If 40.00 is acceptable then depress [ENTER], or)"));
  // Confirmed by ENTER alone, the cost stands as typed.
  run_calculation({key::ENTER, "40", key::ENTER, key::ENTER});
  EXPECT_EQ(schedule.row(1).cost, 40.0);
}

TEST_F(EngineTest, CorrectedFirstCostCarriesThroughTheSchedule) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER, "40", key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 0);
  const Installment& first = schedule.row(1);
  EXPECT_EQ(first.cost, 40.0);
  EXPECT_EQ(round_cents(93.95 - first.principal_paid), 2.55);
  EXPECT_EQ(round_cents(first.balance), 3908.60);
  EXPECT_EQ(schedule.row(2).cost, 36.59);
  expect_rows_chained(36);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
}

struct FirstCostCase {
  const char* name;
  const char* typed;
  bool refused;
};
PRINTS_AS_ITS_NAME(FirstCostCase)

// 4000 - (131.40 + 3868.60) is 0: nothing would be left to charge on.
const std::vector<FirstCostCase> FIRST_COSTS = {
    {"repays_the_loan_exactly", "-3868.6", true}, {"repays_more_than_the_loan", "-9999", true},
    {"leaves_ten_cents", "-3868.5", false},       {"negative_cost", "-10", false},
    {"larger_than_the_payment", "500", false},    {"far_below", "-5000", true},
};

class FirstCostCorrection : public EngineTest, public testing::WithParamInterface<FirstCostCase> {};

TEST_P(FirstCostCorrection, RefusedOnlyWhenInstallmentOneRepaysAll) {
  const FirstCostCase& c = GetParam();
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER, c.typed, key::ENTER});
  EXPECT_EQ(s.bells(), c.refused ? 1 : 0);
  if (c.refused) {
    // The prompt asked again; below it, the lowest cost that is taken.
    EXPECT_TRUE(screen_block_is(s.screen(), 14, R"(
                   The first payment Interest cost is  37.45

               If  37.45 is acceptable then depress [ENTER], or

                   type the [CORRECTED INTEREST] cost below.

                                     >

  Type an interest cost above -3868.60: a lower one repays the loan at once.)"))
        << s.dump();
    EXPECT_TRUE(screen_colours_are(s.screen(), 20, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnn)"));
    EXPECT_EQ(refusal_note_text(),
              "Type an interest cost above -3868.60: a lower one repays the loan at once.");
  } else {
    EXPECT_EQ(refusal_note_text(), "");
    EXPECT_TRUE(screen_colours_are(s.screen(), 20, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
  }
  // ENTER alone then confirms the cost the prompt holds: a refused one was
  // never taken.
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER, c.typed, key::ENTER, key::ENTER});
  EXPECT_EQ(schedule.row(1).cost, c.refused ? 37.45 : text_value(c.typed)) << s.dump();
  EXPECT_EQ(schedule.row(schedule.final_installment(36)).balance, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Costs, FirstCostCorrection, testing::ValuesIn(FIRST_COSTS),
                         case_name<FirstCostCase>);

struct NavigationKey {
  const char* name;
  std::string key;
};
PRINTS_AS_ITS_NAME(NavigationKey)

const std::vector<NavigationKey> NAVIGATION_KEYS = {
    {"up", key::UP},     {"down", key::DOWN}, {"pgup", key::PGUP},
    {"pgdn", key::PGDN}, {"home", key::HOME}, {"end", key::END},
};

// The count and first-cost prompts stand alone: a navigation key has nowhere
// to go and is ignored. Up at the count calculated everything, and Up at the
// first cost made it 0; now the entry goes on as if it had not been pressed.
class NavigationKeys : public EngineTest, public testing::WithParamInterface<NavigationKey> {};

TEST_P(NavigationKeys, ChangeNothingAtTheCountAndFirstCost) {
  const std::string& nav = GetParam().key;
  enter_terms(SAMPLE_LOAN);
  run_calculation({nav, key::ENTER, nav, key::ENTER});
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_EQ(round_cents(schedule.row(36).amount), 131.34);
  EXPECT_EQ(s.bells(), 0);

  run_calculation({"1", nav, "2", key::ENTER, "4", nav, "0", key::ENTER, nav, key::ENTER});
  EXPECT_EQ(schedule_length(), 12);
  EXPECT_EQ(schedule.row(12).balance, 0.0);
  EXPECT_EQ(schedule.row(1).cost, 40.0);
  EXPECT_EQ(s.bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationKeys, testing::ValuesIn(NAVIGATION_KEYS),
                         case_name<NavigationKey>);

// Figures without value reach no prompt: a first cost that cannot be held
// stops the run before it is shown for confirmation.
TEST_F(EngineTest, FirstCostThatCannotBeHeldIsNeverConfirmed) {
  enter_terms(SAMPLE_LOAN);
  loan_terms.periodic_rate = HUGE_VAL;
  schedule.row(0).balance = 4000;
  static bool confirmed;
  confirmed = false;
  EXPECT_EQ(compute_until_repaid(1, 36, 131.40, [] { confirmed = true; }), 0);
  EXPECT_FALSE(confirmed);
}

TEST_F(EngineTest, RefusedFirstCostThenAcceptedRunsToTheEnd) {
  enter_terms(SAMPLE_LOAN);
  run_calculation({key::ENTER, "-3868.6", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_TRUE(schedule.schedule_ready);
}

// A schedule of one installment has no installment 2 to charge: whatever
// cost is typed, the final payment settles the balance it leaves.
TEST_F(EngineTest, OneInstallmentScheduleTakesAnyFirstCost) {
  for (const char* typed : {"-3868.6", "-9999"}) {
    SCOPED_TRACE(typed);
    enter_terms(SAMPLE_LOAN);
    const int bells = s.bells();
    run_calculation({"1", key::ENTER, typed, key::ENTER, key::ENTER});
    EXPECT_EQ(s.bells(), bells);
    const Installment& only = schedule.row(1);
    EXPECT_EQ(only.cost, text_value(typed));
    EXPECT_EQ(only.balance, 0.0);
    EXPECT_EQ(round_cents(only.principal_paid), 4000.00);
    EXPECT_EQ(round_cents(only.amount), round_cents(4000.00 + only.cost));
    EXPECT_TRUE(schedule.schedule_ready);
  }
}

// The safety net behind END: terms without value calculate nothing.
TEST_F(EngineTest, RunRefusesFiguresWithoutValue) {
  // An amount put in by hand as the terms screen never stores it ("0").
  s.round_trip(false);
  calculate_all(SAMPLE_LOAN);
  const Installment kept = schedule.row(1);
  for (const LoanTexts& t : std::vector<LoanTexts>{{"4000.00", "3.0", "-5", "2", "12"},
                                                   {"4000.00", ".05", "11.50", "2", "12"},
                                                   {"0", "3.0", "11.50", "2", "12"}}) {
    SCOPED_TRACE(t.amount + " " + t.years + " " + t.rate);
    const int bells = s.bells();
    enter_terms(t);
    const long count = schedule_length();
    EXPECT_EQ(run_calculation({key::ENTER, key::ENTER}).end, ProgramEnd::input_closed);
    EXPECT_EQ(s.bells(), bells + 1);
    EXPECT_EQ(schedule_length(), count);
    EXPECT_EQ(schedule.row(0).balance, 4000.0);
    EXPECT_EQ(schedule.row(1).amount, kept.amount);
    EXPECT_EQ(schedule.row(1).cost, kept.cost);
    EXPECT_EQ(schedule.row(36).balance, 0.0);
    // The keys went to the main menu, not to the run's prompts.
    EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
  }
}

struct DueDateCase {
  const char* name;
  double payments_per_year;
  Date first;
  std::vector<Date> expected;
};
PRINTS_AS_ITS_NAME(DueDateCase)

const std::vector<DueDateCase> DUE_DATES = {
    {"monthly_from_the_31st",
     12,
     {1, 31, 1992},
     {{1, 31, 1992}, {2, 29, 1992}, {3, 31, 1992}, {4, 30, 1992}, {5, 31, 1992}}},
    {"bi_weekly_over_a_leap_february",
     26,
     {1, 31, 1992},
     {{1, 31, 1992}, {2, 14, 1992}, {2, 28, 1992}, {3, 13, 1992}}},
    {"quarterly_from_the_30th",
     4,
     {11, 30, 1992},
     {{11, 30, 1992}, {2, 28, 1993}, {5, 30, 1993}, {8, 30, 1993}}},
    {"annual_from_a_leap_day",
     1,
     {2, 29, 1992},
     {{2, 29, 1992}, {2, 28, 1993}, {2, 28, 1994}, {2, 28, 1995}, {2, 29, 1996}}},
    {"annual_into_2100",
     1,
     {2, 29, 2096},
     {{2, 29, 2096}, {2, 28, 2097}, {2, 28, 2098}, {2, 28, 2099}, {2, 29, 2100}}},
    {"weekly_over_february_2100", 52, {2, 22, 2100}, {{2, 22, 2100}, {2, 29, 2100}, {3, 7, 2100}}},
    {"semi_annual_over_the_year_end",
     2,
     {8, 31, 1992},
     {{8, 31, 1992}, {2, 28, 1993}, {8, 31, 1993}, {2, 28, 1994}}},
    {"bi_monthly_from_the_31st",
     6,
     {12, 31, 1991},
     {{12, 31, 1991}, {2, 29, 1992}, {4, 30, 1992}, {6, 30, 1992}, {8, 31, 1992}}},
    {"daily_over_the_year_end",
     365,
     {12, 30, 1999},
     {{12, 30, 1999}, {12, 31, 1999}, {1, 1, 2000}}},
    {"weekly_into_march_1900", 52, {2, 26, 1900}, {{2, 26, 1900}, {3, 4, 1900}}},
};

class DueDates : public EngineTest, public testing::WithParamInterface<DueDateCase> {};

TEST_P(DueDates, StepByFrequency) {
  const DueDateCase& c = GetParam();
  loan_terms.payment_count_per_year = c.payments_per_year;
  const auto [m, d, y] = c.first;
  due_date_cursor = {static_cast<std::int16_t>(m), static_cast<std::int16_t>(d),
                     static_cast<std::int16_t>(y), static_cast<std::int16_t>(d)};
  for (int k = 1; k <= static_cast<int>(c.expected.size()); ++k) {
    step_due_date(k);
    EXPECT_EQ(due_date(k), c.expected[static_cast<std::size_t>(k - 1)]) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, DueDates, testing::ValuesIn(DUE_DATES),
                         case_name<DueDateCase>);

// The run reads the cursor from the first payment date's text.
TEST_F(EngineTest, RunStartsAtTheFirstPaymentDate) {
  loan_terms.first_payment_date() = "01-31-1992";
  calculate_all(SAMPLE_LOAN);
  EXPECT_EQ(due_date(1), Date(1, 31, 1992));
  EXPECT_EQ(due_date(2), Date(2, 29, 1992));
  EXPECT_EQ(due_date(4), Date(4, 30, 1992));
  EXPECT_EQ(due_date(36), Date(12, 31, 1994));
}

// While option B holds the quick-scan back, the run returns to the terms
// screen with the loan's count put back; the rows after the typed count
// keep the older schedule.
TEST_F(EngineTest, RunWithoutTheQuickScanRestoresTheCount) {
  calculate_all(SAMPLE_LOAN);
  const Installment older = schedule.row(20);
  schedule.quick_scan_suppressed = true;
  schedule.schedule_ready = false;
  run_calculation({"12", key::ENTER, key::ENTER});
  EXPECT_EQ(schedule_length(), 36);
  EXPECT_TRUE(schedule.schedule_ready);
  EXPECT_EQ(schedule.row(12).balance, 0.0);
  EXPECT_EQ(schedule.row(20).amount, older.amount);
  EXPECT_EQ(schedule.row(20).balance, older.balance);
  // Back through the terms screen to the main menu.
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
}

struct EarlyPayoff {
  const char* name;
  LoanTexts terms;
  const char* first_cost;  // typed at the first-cost prompt; "" keeps it
  int final_k;             // the installment that repays the loan
  double final_amount;     // what it pays, to the cent
  const char* final_row;   // as the quick-scan shows it
};
PRINTS_AS_ITS_NAME(EarlyPayoff)

// A payment rounded up to the cent, or a first cost typed low, repays the
// loan before its term: the run stops there, that installment pays only what
// was owed, and the schedule ends with it.
const std::vector<EarlyPayoff> EARLY_PAYOFFS = {
    {"fifty_years_rounded_up",
     {"4000.00", "50", "11.50", "2", "12"},
     "",
     598,
     2.73,
     "598 01/07/42      2.73      0.03    18443.96        2.70     4000.00        0.00"},
    {"exactly_zero_one_early",
     {"0.15", "0.5", "11.50", "2", "12"},
     "",
     5,
     0.03,
     "  5 08/07/92      0.03      0.00        0.00        0.03        0.15        0.00"},
    {"small_loan_rounded_up",
     {"0.20", "3.0", "11.50", "2", "12"},
     "",
     20,
     0.01,
     " 20 11/07/93      0.01      0.00        0.00        0.01        0.20        0.00"},
    {"first_cost_typed_as_zero",
     {"4000.00", "3.0", "567", "2", "12"},
     "0",
     8,
     179.27,
     "  8 11/07/92    179.27     35.98     3212.45      143.29     4000.00        0.00"},
};

class RepaidEarly : public EngineTest, public testing::WithParamInterface<EarlyPayoff> {};

TEST_P(RepaidEarly, RunStopsAtThePayoff) {
  const EarlyPayoff& c = GetParam();
  enter_terms(c.terms);
  const float term_count = loan_terms.payment_count;
  if (*c.first_cost) {
    run_calculation({key::ENTER, c.first_cost, key::ENTER, key::ENTER});
  } else {
    run_calculation({key::ENTER, key::ENTER});
  }
  const int k = static_cast<int>(schedule_length());
  EXPECT_EQ(k, c.final_k);
  EXPECT_LT(k, term_count);
  expect_rows_chained(k);
  for (int i = 1; i < k; ++i) EXPECT_GT(schedule.row(i).balance, 0) << i;
  const Installment& last = schedule.row(k);
  EXPECT_EQ(last.balance, 0.0);
  EXPECT_GT(last.amount, 0);
  EXPECT_EQ(round_cents(last.amount), c.final_amount) << last.amount;
  EXPECT_NEAR(last.principal_to_date, text_value(c.terms.amount), 1e-6);
  // Nothing after the payoff was charged: those rows are as start-up left them.
  EXPECT_EQ(schedule.row(k + 1).amount, 0.0);
  EXPECT_EQ(schedule.row(k + 1).cost, 0.0);
  // The quick-scan ends with it too.
  EXPECT_EQ(s.row_trimmed(25), c.final_row) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Loans, RepaidEarly, testing::ValuesIn(EARLY_PAYOFFS),
                         case_name<EarlyPayoff>);

}  // namespace

namespace {
// Rows 0 to 601 and the flags, field by field.
void expect_same_schedule(const Schedule& kept) {
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    const Installment& a = kept.rows[static_cast<std::size_t>(k)];
    const Installment& b = schedule.row(k);
    ASSERT_TRUE(a.amount == b.amount && a.cost == b.cost && a.cost_to_date == b.cost_to_date &&
                a.principal_paid == b.principal_paid &&
                a.principal_to_date == b.principal_to_date && a.balance == b.balance &&
                a.due_month == b.due_month && a.due_day == b.due_day && a.due_year == b.due_year)
        << "row " << k;
  }
  EXPECT_EQ(schedule.schedule_ready, kept.schedule_ready);
  EXPECT_EQ(schedule.quick_scan_suppressed, kept.quick_scan_suppressed);
}

// 2500% compounded daily and paid monthly: each cost exceeds the payment and
// the balance grows past what can be held to the cent by installment 20.
TEST_F(EngineTest, RunThatWouldGrowBeyondTheCentsLeavesTheSchedule) {
  calculate_all(SAMPLE_LOAN);
  const Schedule kept = schedule;
  enter_terms({"4000.00", "3.0", "2500", "365", "12"});
  ASSERT_TRUE(loan_figures_valid());
  run_calculation({key::ENTER, key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
          --- Now calculating a new or revised mortgage schedule ---


           The balance would grow too large to be held to the cent.

                       The schedule is left as it was.

                       Depress [ESC/ENTER] to continue.)"))
      << s.dump();
  expect_same_schedule(kept);
  EXPECT_EQ(schedule_length(), 36);

  run_calculation({key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
  expect_same_schedule(kept);
}
}  // namespace
