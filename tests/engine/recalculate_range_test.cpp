#include "engine/recalculate_range.h"

#include <string>

#include "shell/money.h"
#include "shell/refusal_note.h"
#include "tests/engine/engine_support.h"

namespace {

const std::string QUICK_SCAN_TITLE =
    "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---";

class RangeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calculate_all(SAMPLE_LOAN);
  }
  // Option R from the main menu with these keys; the session ends where they
  // run out.
  ProgramOutcome run_r(std::initializer_list<std::string> keys) {
    s.keys(keys);
    return s.run_routine([] { recalculate_range(); });
  }
  static int final_installment() { return schedule.final_installment(36); }
};

TEST_F(RangeTest, OptionScreen) {
  run_r({});
  EXPECT_EQ(s.row(11, 12, 57), "--- Option \"R\"........Recalculate a range of payments ---");
  EXPECT_EQ(s.colour_at(11, 1), palette::bar);
  EXPECT_EQ(s.row_trimmed(14),
            std::string(13, ' ') + "Regular Payments are now  131.40, repayable monthly.");
  EXPECT_EQ(s.row_trimmed(16),
            std::string(11, ' ') + "Type an [ALTERNATE] monthly amount, else [N/0] for none.");
  EXPECT_EQ(s.row_trimmed(18), std::string(18, ' ') + "Depress [ESC/ENTER] to return to the menu.");
  EXPECT_EQ(s.row(20, 38, 1), ">");
  EXPECT_EQ(s.colour_at(20, 38), palette::blinking);
  EXPECT_EQ(s.colour_at(14, 40), palette::normal);
}

// The narrowest picture that holds the payment: no blanks to spare.
TEST_F(RangeTest, RegularPaymentLineFitsThePayment) {
  enter_terms({"400.00", "3.0", "11.50", "2", "12"});
  run_r({});
  EXPECT_EQ(s.row_trimmed(14),
            std::string(13, ' ') + "Regular Payments are now  13.14, repayable monthly.");
  enter_terms({"400000.00", "3.0", "11.50", "2", "12"});
  run_r({});
  EXPECT_EQ(s.row_trimmed(14),
            std::string(12, ' ') + "Regular Payments are now  13139.82, repayable monthly.");
}

// From installment 1, R starts from the loan amount as the terms now give
// it, also when it was changed without a new calculation; a start above 1
// (even one made whole to 1) keeps the opening balance the schedule has.
TEST_F(RangeTest, FromTheFirstPaymentTheOpeningBalanceIsTheLoanAmount) {
  struct Case {
    const char* start;  // typed at the start prompt; empty for ENTER alone
    double opening;
  };
  for (const Case& c : {Case{"", 5000}, Case{"1", 5000}, Case{"1.4", 4000}}) {
    SCOPED_TRACE(c.start);
    calculate_all(SAMPLE_LOAN);
    enter_terms({"5000.00", "3.0", "11.50", "2", "12"});
    if (*c.start) {
      run_r({"150", key::ENTER, c.start, key::ENTER, key::ENTER});
    } else {
      run_r({"150", key::ENTER, key::ENTER, key::ENTER});
    }
    EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
    EXPECT_EQ(schedule.row(0).balance, c.opening);
    EXPECT_EQ(schedule.row(1).cost, period_cost(c.opening));
    EXPECT_EQ(schedule.row(1).balance, c.opening - (150 - period_cost(c.opening)));
  }
}

TEST_F(RangeTest, NoneFromTheFirstPayment) {
  run_r({"n", key::ENTER});
  EXPECT_EQ(s.row_trimmed(14),
            std::string(11, ' ') + "Depress [ENTER] to apply $ 0.00 monthly from payment 1.");
  EXPECT_EQ(s.row(16, 15, 50), "Otherwise, type the starting payment number below.");
  EXPECT_EQ(s.row(18, 38, 1), ">");
  EXPECT_EQ(s.colour_at(18, 38), palette::blinking);

  // From 1 the first cost is confirmed again. The session ends inside the
  // run, which leaves the schedule as it was.
  run_r({"N", key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(14, 20, 41), "The first payment Interest cost is  37.45");

  run_r({"N", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(schedule.row(0).balance, 4000.0);
  for (int k = 1; k <= 35; ++k) EXPECT_EQ(schedule.row(k).amount, 0.0) << k;
  EXPECT_EQ(schedule.row(1).cost, 37.45);
  EXPECT_EQ(schedule.row(1).balance, 4037.45);
  EXPECT_EQ(round_cents(schedule.row(36).amount), 5594.26);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(s.row(13, 9, 36), std::string(35, 'n') + "B");
  for (int c = 9; c <= 44; ++c) EXPECT_EQ(s.colour_at(13, c), palette::bar) << c;
  EXPECT_EQ(s.row(25, 1, 22), " 36 03/07/95   5594.26");
}

TEST_F(RangeTest, LargerAmountRepaysEarly) {
  run_r({"200", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(final_installment(), 23);
  for (int k = 1; k <= 22; ++k) EXPECT_EQ(schedule.row(k).amount, 200.0) << k;
  EXPECT_EQ(round_cents(schedule.row(23).amount), 49.80);
  EXPECT_NEAR(schedule.row(23).principal_to_date, 4000.0, 1e-9);
  expect_emptied_after(23, 36);
  EXPECT_EQ(s.row(13, 9, 36), std::string(22, 'B') + "l" + std::string(13, 'n'));
  EXPECT_EQ(s.row(25, 1, 22), " 23 02/07/94     49.80");
}

// Installments before the start keep their figures.
TEST_F(RangeTest, FromALaterInstallment) {
  const Installment twelfth = schedule.row(12);
  run_r({"150", key::ENTER, "13", key::ENTER});
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(schedule.row(k).amount, 131.40) << k;
  EXPECT_EQ(schedule.row(12).balance, twelfth.balance);
  const int last = final_installment();
  ASSERT_GT(last, 13);
  ASSERT_LT(last, 36);
  for (int k = 13; k < last; ++k) {
    EXPECT_EQ(schedule.row(k).amount, 150.0) << k;
    EXPECT_EQ(schedule.row(k).cost, period_cost(schedule.row(k - 1).balance)) << k;
    EXPECT_EQ(schedule.row(k).balance,
              schedule.row(k - 1).balance - schedule.row(k).principal_paid);
  }
  EXPECT_LT(schedule.row(last).amount, 150.0);
  EXPECT_NEAR(schedule.row(last).amount, schedule.row(last - 1).balance + schedule.row(last).cost,
              1e-9);
  expect_emptied_after(last, 36);
  // The due dates are those already stored.
  EXPECT_EQ(schedule.row(13).due_month, 4);
  EXPECT_EQ(schedule.row(13).due_year, 1993);
}

struct AlternateCase {
  const char* name;
  const char* typed;
  const char* shown;  // in the "apply $" line
  double stored;
};
PRINTS_AS_ITS_NAME(AlternateCase)

const std::vector<AlternateCase> ALTERNATES = {
    {"one_decimal", "150.5", "$ 150.50 monthly", 150.5},
    {"three_decimals_cut", "99.999", "$ 99.99 monthly", 99.999},
    {"negative", "-50", "$-50.00 monthly", -50},
    {"zero", "0", "$ 0.00 monthly", 0},
    {"digits_then_letters", "150abc", "$ 150.00 monthly", 150},
};

class Alternate : public RangeTest, public testing::WithParamInterface<AlternateCase> {};

TEST_P(Alternate, ShownWithTwoDecimalsStoredAsTyped) {
  const AlternateCase& c = GetParam();
  run_r({c.typed, key::ENTER, "2", key::ENTER});
  EXPECT_EQ(s.bells(), 0);
  EXPECT_EQ(range_state.alternate_amount, c.stored);
  EXPECT_EQ(schedule.row(1).amount, 131.40);
  EXPECT_EQ(schedule.row(2).amount, c.stored);
  run_r({c.typed, key::ENTER});
  EXPECT_NE(s.row(14).find(c.shown), std::string::npos) << s.row(14);
}

INSTANTIATE_TEST_SUITE_P(Entries, Alternate, testing::ValuesIn(ALTERNATES),
                         case_name<AlternateCase>);

// A negative amount adds to what is owed: each balance grows by 50 and the cost.
TEST_F(RangeTest, NegativeAmountGrowsTheBalance) {
  run_r({"-50", key::ENTER, "2", key::ENTER});
  for (int k = 2; k < 36; ++k) {
    const Installment& r = schedule.row(k);
    EXPECT_NEAR(r.balance, schedule.row(k - 1).balance + 50 + r.cost, 1e-9) << k;
  }
  EXPECT_EQ(schedule.row(36).balance, 0.0);
  EXPECT_GT(schedule.row(36).amount, 4000);
}

TEST_F(RangeTest, RefusedAlternatesRedrawTheOption) {
  for (const char* typed : {"0.5", ".5", "+150", "05", "abc", "NO", " 150"}) {
    SCOPED_TRACE(typed);
    const int bells = s.bells();
    run_r({"x", key::ENTER, typed, key::ENTER});
    EXPECT_EQ(s.bells(), bells + 2);
    EXPECT_EQ(s.row(20, 40, 9), std::string(9, ' '));
    EXPECT_EQ(s.row(16, 12, 19), "Type an [ALTERNATE]");
    EXPECT_EQ(schedule.row(1).amount, 131.40);
  }
}

TEST_F(RangeTest, EnterAloneLeavesForTheMenu) {
  const double before = schedule.row(36).amount;
  run_r({key::ENTER});
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
  EXPECT_EQ(schedule.row(36).amount, before);
  EXPECT_EQ(s.bells(), 0);
}

// Rounded halves to even: 2.5 starts at 2, 3.5 at 4.
TEST_F(RangeTest, StartIsMadeWhole) {
  run_r({"150", key::ENTER, "2.5", key::ENTER});
  EXPECT_EQ(schedule.row(1).amount, 131.40);
  EXPECT_EQ(schedule.row(2).amount, 150.0);
  run_r({"200", key::ENTER, "3.5", key::ENTER});
  EXPECT_EQ(schedule.row(3).amount, 150.0);
  EXPECT_EQ(schedule.row(4).amount, 200.0);
}

// Out of range, or after the installment that repaid the loan: asked again,
// with nothing of the refused number left where the next one is typed, and
// a line below that says which starts are taken until the next key. A start
// after the payoff rings the bell (nothing is owed there to charge interest
// on); a number outside the schedule is asked again without it.
TEST_F(RangeTest, StartOutOfRangeIsAskedAgain) {
  run_r({"200", key::ENTER, key::ENTER, key::ENTER});
  ASSERT_EQ(final_installment(), 23);
  const double repaid_with = schedule.row(23).amount;
  const std::string note = "Type a payment number from 1 to 23: the loan is repaid at payment 23.";
  struct Start {
    const char* typed;
    int bells;
  };
  for (const Start c : {Start{"37", 0}, {"0", 0}, {"-1", 0}, {".4", 0}, {"25", 1}, {"24", 1}}) {
    SCOPED_TRACE(c.typed);
    const int bells = s.bells();
    run_r({"150", key::ENTER, c.typed, key::ENTER});
    EXPECT_EQ(s.bells(), bells + c.bells);
    EXPECT_EQ(refusal_note_text(), note);
    EXPECT_NE(s.row(20).find(note), std::string::npos) << s.dump();

    run_r({"150", key::ENTER, c.typed, key::ENTER, "5"});
    EXPECT_EQ(s.row(16, 15, 50), "Otherwise, type the starting payment number below.");
    EXPECT_EQ(s.row(18, 38, 5), "> 5  ");
    EXPECT_EQ(s.row_trimmed(20), "");
    EXPECT_EQ(schedule.row(23).amount, repaid_with);
    EXPECT_EQ(schedule.row(24).amount, 0.0);
  }
  // The installment that repaid the loan can still start a range; it pays
  // only what is owed again.
  run_r({"150", key::ENTER, "24", key::ENTER, "23", key::ENTER});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(schedule.row(23).amount, repaid_with);
  EXPECT_EQ(schedule.row(23).balance, 0.0);
}

// A schedule that runs to its last installment takes any start up to it.
TEST_F(RangeTest, RefusedStartNamesTheLastInstallment) {
  run_r({"150", key::ENTER, "37", key::ENTER});
  EXPECT_EQ(refusal_note_text(), "Type a payment number from 1 to 36.");
}

// The alternate and start prompts stand alone: a navigation key is ignored,
// where it took what was typed so far as the entry.
TEST_F(RangeTest, NavigationKeysAreIgnored) {
  for (const std::string& nav : {key::UP, key::DOWN, key::PGUP, key::PGDN, key::HOME, key::END}) {
    calculate_all(SAMPLE_LOAN);
    run_r({"1", nav, "50", key::ENTER, "1", nav, "3", key::ENTER});
    EXPECT_EQ(schedule.row(12).amount, 131.40);
    EXPECT_EQ(schedule.row(13).amount, 150.0);
    EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  }
  EXPECT_EQ(s.bells(), 0);
}

// A schedule due on the 31st restarted at a 30 April keeps the 30th.
TEST_F(RangeTest, DueDatesFollowTheStoredDates) {
  loan_terms.first_payment_date() = "01-31-1992";
  calculate_all(SAMPLE_LOAN);
  ASSERT_EQ(schedule.row(4).due_day, 30);
  ASSERT_EQ(schedule.row(5).due_day, 31);
  run_r({"150", key::ENTER, "4", key::ENTER});
  EXPECT_EQ(schedule.row(4).due_day, 30);
  EXPECT_EQ(schedule.row(5).due_month, 5);
  EXPECT_EQ(schedule.row(5).due_day, 30);
  EXPECT_EQ(schedule.row(3).due_day, 31);
}

// While option B holds the settle step's quick-scan back, R shows it itself.
TEST_F(RangeTest, EndsInTheQuickScanWhenItIsSuppressed) {
  schedule.quick_scan_suppressed = true;
  run_r({"150", key::ENTER, "13", key::ENTER});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_TRUE(schedule.quick_scan_suppressed);
  EXPECT_EQ(schedule.row(13).amount, 150.0);
}

// Without payments at 99999% the balance would outgrow what can be held to
// the cent: the schedule is left as it was.
TEST_F(RangeTest, GrowthBeyondTheCentsLeavesTheSchedule) {
  calculate_all({"4000.00", "3.0", "99999", "2", "12"});
  const Installment first = schedule.row(1);
  const Installment last = schedule.row(36);
  run_r({"n", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(14, 12, 56), "The balance would grow too large to be held to the cent.");
  EXPECT_EQ(schedule.row(1).amount, first.amount);
  EXPECT_EQ(schedule.row(1).balance, first.balance);
  EXPECT_EQ(schedule.row(36).amount, last.amount);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
}

}  // namespace

namespace {
// Terms changed since the calculation to 1560 weekly payments: like the
// calculation run, R works on at most the table's 600 installments.
TEST_F(RangeTest, CountBeyondTheTableIsCutAt600) {
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560.0f);
  run_r({"150", key::ENTER, "13", key::ENTER});
  EXPECT_EQ(schedule_length(), 600);
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_EQ(schedule.row(13).amount, 150.0);
}
}  // namespace
