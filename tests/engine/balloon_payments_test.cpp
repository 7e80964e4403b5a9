#include "engine/balloon_payments.h"

#include <string>
#include <vector>

#include "engine/calculation.h"
#include "shell/money.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "tests/engine/engine_support.h"
#include "tests/support/golden.h"

namespace {

const std::string QUICK_SCAN_TITLE =
    "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---";
const std::string MENU_FIRST_LINE = " I..........................INPUT terms of a NEW Mortgage";

class BalloonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calculate_all(SAMPLE_LOAN);
  }
  // B chosen at the main menu, then these keys; the session ends where they
  // run out.
  ProgramOutcome run_b(const std::vector<std::string>& keys) {
    s.keys({"b"});
    for (const std::string& k : keys) s.keys({k});
    return s.run_routine([] { enter_main_menu(); });
  }
  // The keys of |n| entries that each make installment 36 pay nothing.
  static std::vector<std::string> zero_entries(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.insert(keys.end(), {"36", key::ENTER, "0", key::ENTER});
    return keys;
  }
  static int final_installment() { return schedule.final_installment(36); }
};

TEST_F(BalloonTest, OptionScreen) {
  run_b({});
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
           --- Option "B".....Balloon, Reduced and Zero payments ---
    Inst.   Amount    Inst.   Amount    Inst.   Amount    Inst.   Amount
    >)"));
  EXPECT_TRUE(screen_block_is(s.screen(), 23, R"(
                 Press [ENTER] alone at "Inst." to end input
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 36 03/07/95    131.34      1.22      730.34      130.12     4000.00        0.00)"));
  EXPECT_TRUE(screen_colours_are(s.screen(), 11, R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnbbbbnnnn)"));
  EXPECT_TRUE(screen_colours_are(s.screen(), 23, R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv)"));
  EXPECT_TRUE(schedule.quick_scan_suppressed);
}

// The installment is shown at the bottom before its amount is asked, and the
// amount before A or T.
TEST_F(BalloonTest, EntryPromptsInTurn) {
  run_b({"12", key::ENTER});
  EXPECT_EQ(s.row(13, 1, 12), "     12    >");
  EXPECT_EQ(s.colour_at(13, 12), palette::blinking);
  EXPECT_EQ(s.row(24, 1, 13), "Instal./Date ");
  EXPECT_EQ(s.row(25, 1, 12), " 12 03/07/93");

  run_b({"12", key::ENTER, "1000", key::ENTER});
  EXPECT_EQ(s.row_trimmed(23),
            " Depress [A] to add $ 1000.00, or [T] to make $ 1000.00 the total paid here.");
  EXPECT_EQ(s.colour_at(23, 1), palette::bar);
  EXPECT_EQ(schedule.row(12).amount, 131.40);
}

TEST_F(BalloonTest, AddedToThePayment) {
  run_b({"12", key::ENTER, "1000", key::ENTER, "a"});
  const Installment& r = schedule.row(12);
  EXPECT_EQ(round_cents(r.amount), 1131.40);
  EXPECT_EQ(r.cost, 27.31);
  EXPECT_EQ(r.balance, 1812.66);
  EXPECT_EQ(final_installment(), 27);
  EXPECT_EQ(round_cents(schedule.row(27).amount), 110.42);
  expect_emptied_after(27, 36);
  // The entry is listed, the new final payment shown and the next entry asked.
  EXPECT_EQ(s.row(13, 1, 18), "     12    1000.00");
  EXPECT_EQ(s.row(25, 1, 22), " 27 06/07/94    110.42");
  EXPECT_EQ(s.row(14, 5, 1), ">");
  EXPECT_TRUE(schedule.recalculated_since_menu);
  EXPECT_TRUE(schedule.quick_scan_suppressed);
}

TEST_F(BalloonTest, MadeTheTotal) {
  run_b({"12", key::ENTER, "1000", key::ENTER, "x", key::ENTER, "t"});
  EXPECT_EQ(s.bells(), 0);
  EXPECT_EQ(schedule.row(12).amount, 1000.0);
  EXPECT_EQ(final_installment(), 28);
  EXPECT_EQ(round_cents(schedule.row(28).amount), 131.36);
  expect_emptied_after(28, 36);
}

// Typed as 0 the installment pays nothing, without the A/T question.
TEST_F(BalloonTest, ZeroPayment) {
  run_b({"5", key::ENTER, "0", key::ENTER});
  const Installment& r = schedule.row(5);
  EXPECT_EQ(r.amount, 0.0);
  EXPECT_EQ(round_cents(r.principal_paid), -33.88);
  EXPECT_EQ(r.balance, 3652.76);
  EXPECT_EQ(final_installment(), 36);
  EXPECT_EQ(round_cents(schedule.row(36).amount), 306.74);
  EXPECT_EQ(s.row(13, 1, 18), "      5       0.00");
  EXPECT_EQ(s.row(14, 5, 1), ">");
}

// Entries accumulate: the second works on what the first left.
TEST_F(BalloonTest, EntriesAccumulate) {
  run_b({"5", key::ENTER, "0", key::ENTER, "12", key::ENTER, "1000", key::ENTER, "a"});
  EXPECT_EQ(schedule.row(5).amount, 0.0);
  EXPECT_EQ(round_cents(schedule.row(12).amount), 1131.40);
  EXPECT_EQ(s.row(14, 1, 18), "     12    1000.00");
  EXPECT_GT(final_installment(), 27);
}

// The installment's amount is cut to what was owed and the rest emptied.
TEST_F(BalloonTest, AmountThatRepaysTheLoan) {
  const Installment ninth = schedule.row(9);
  run_b({"10", key::ENTER, "5000", key::ENTER, "a"});
  const Installment& r = schedule.row(10);
  EXPECT_EQ(final_installment(), 10);
  EXPECT_EQ(r.balance, 0.0);
  EXPECT_NEAR(r.amount, ninth.balance + r.cost, 1e-9);
  expect_emptied_after(10, 36);
  EXPECT_EQ(s.row(25, 1, 4), " 10 ");
}

// The settle step adds the remainder back to the last installment.
TEST_F(BalloonTest, ReducedLastInstallmentIsUndone) {
  const double last = schedule.row(36).amount;
  run_b({"36", key::ENTER, "100", key::ENTER, "t"});
  EXPECT_EQ(round_cents(schedule.row(36).amount), round_cents(last));
  EXPECT_EQ(schedule.row(36).balance, 0.0);
}

// Entry e stands in block (e - 1) / 10 at row 12 + e - 10 x block: the
// 11th, 21st and 31st start the blocks at installment columns 23, 41, 59.
TEST_F(BalloonTest, EntryPositionsOfTheFourBlocks) {
  for (int done : {10, 20, 30}) {
    SCOPED_TRACE(done);
    std::vector<std::string> keys = zero_entries(done);
    keys.insert(keys.end(), {"1", key::ENTER});
    run_b(keys);
    const int col = 5 + 18 * (done / 10);
    EXPECT_EQ(s.row(22, col - 18, 14), " 36       0.00");
    EXPECT_EQ(s.row(13, col, 4), "  1 ");
    // The amount column is five on, its mark two further.
    EXPECT_EQ(s.row(13, col + 7, 1), ">");
    EXPECT_EQ(s.colour_at(13, col + 7), palette::blinking);
  }
}

// The list holds 40 entries: a 41st is refused with the bell, and the option
// ends as ENTER alone would, with the quick-scan; a line on its first blank
// row says why, until the next key.
TEST_F(BalloonTest, FortiethEntryEndsTheOption) {
  run_b(zero_entries(39));
  EXPECT_EQ(s.row(22, 59, 4), ">   ");
  EXPECT_EQ(s.row(23, 18, 43), "Press [ENTER] alone at \"Inst.\" to end input");

  std::vector<std::string> keys = zero_entries(39);
  keys.insert(keys.end(), {"1", key::ENTER, "0", key::ENTER});
  const int bells = s.bells();
  run_b(keys);
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_FALSE(schedule.quick_scan_suppressed);
  EXPECT_EQ(schedule.row(1).amount, 0.0);
  EXPECT_EQ(s.bells(), bells + 1);
  const std::string note = "Option B takes 40 entries at a time: choose B again for more.";
  EXPECT_EQ(refusal_note_text(), note);
  EXPECT_NE(s.row(14).find(note), std::string::npos) << s.dump();
}

// The installment and amount prompts stand alone: a navigation key is
// ignored, where it took what was typed so far as the entry (Up after "1"
// chose installment 1; Up alone ended the option).
TEST_F(BalloonTest, NavigationKeysAreIgnored) {
  for (const std::string& nav : {key::UP, key::DOWN, key::PGUP, key::PGDN, key::HOME, key::END}) {
    calculate_all(SAMPLE_LOAN);
    run_b({nav, "1", nav, "2", key::ENTER, nav, "10", nav, "00", key::ENTER, "a"});
    EXPECT_EQ(round_cents(schedule.row(12).amount), 1131.40);
    EXPECT_EQ(schedule.row(1).amount, 131.40);
  }
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(BalloonTest, InstallmentOutsideTheScheduleIsAskedAgain) {
  for (const char* typed : {"37", "-5", "-1", "999"}) {
    SCOPED_TRACE(typed);
    const int bells = s.bells();
    run_b({typed, key::ENTER});
    EXPECT_EQ(s.bells(), bells + 1);
    EXPECT_EQ(s.row(13, 5, 4), ">   ");
    EXPECT_EQ(s.row(24, 1, 13), "Final Payment");
  }
  run_b({"-5", key::ENTER, "12", key::ENTER, "1000", key::ENTER, "a"});
  EXPECT_EQ(round_cents(schedule.row(12).amount), 1131.40);
  EXPECT_EQ(s.row(13, 1, 18), "     12    1000.00");
}

// The bar below the list says why, across its whole row, until the next key
// gives the bar back as it was; nothing else on the screen changes.
TEST_F(BalloonTest, InstallmentOutsideTheScheduleSaysWhy) {
  run_b({});
  std::vector<RowCells> plain;
  for (int r = 1; r <= 25; ++r) plain.push_back(s.screen().row_cells(r));
  for (const char* typed : {"700", "-5", "37"}) {
    SCOPED_TRACE(typed);
    run_b({typed, key::ENTER});
    const std::string note =
        " There is no installment " + std::string(typed) + ". Type an installment from 1 to 36. ";
    const int from = centered_column(note);
    EXPECT_EQ(s.row(23),
              std::string(from - 1, ' ') + note + std::string(80 - (from - 1) - note.size(), ' '))
        << s.dump();
    EXPECT_TRUE(screen_colours_are(s.screen(), 23, std::string(80, 'r')));
    for (int r = 1; r <= 25; ++r) {
      if (r == 23) continue;
      EXPECT_TRUE(s.screen().row_cells(r) == plain[r - 1]) << r << "\n" << s.dump();
    }
    run_b({typed, key::ENTER, "1"});
    EXPECT_TRUE(s.screen().row_cells(23) == plain[22]) << s.dump();
  }
}

struct LeavingCase {
  const char* name;
  std::vector<std::string> keys;
  bool quick_scan;  // shown on leaving, and the suppression lifted
};
PRINTS_AS_ITS_NAME(LeavingCase)

const std::vector<LeavingCase> LEAVINGS = {
    {"enter_after_a_change", {"5", key::ENTER, "0", key::ENTER, key::ENTER}, true},
    {"enter_before_any_change", {key::ENTER}, false},
    {"esc_after_a_change", {"5", key::ENTER, "0", key::ENTER, key::ESC}, false},
    {"esc_at_the_amount", {"5", key::ENTER, key::ESC}, false},
    {"esc_at_a_or_t", {"5", key::ENTER, "10", key::ENTER, key::ESC}, false},
    {"zero_not_typed_as_0", {"5", key::ENTER, "0.00", key::ENTER}, false},
    {"enter_alone_at_the_amount", {"5", key::ENTER, key::ENTER}, false},
};

class Leaving : public BalloonTest, public testing::WithParamInterface<LeavingCase> {};

// The next calculation run shows its quick-scan only when B was left by
// ENTER after a change.
TEST_P(Leaving, DecidesTheNextRunsQuickScan) {
  const LeavingCase& c = GetParam();
  run_b(c.keys);
  if (c.quick_scan) {
    EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  } else {
    EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE);
  }
  EXPECT_EQ(schedule.quick_scan_suppressed, !c.quick_scan);

  run_calculation({key::ENTER, key::ENTER});
  EXPECT_EQ(schedule.row(5).amount, 131.40);
  if (c.quick_scan) {
    EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  } else {
    // The run returns without it and the main menu follows.
    EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, Leaving, testing::ValuesIn(LEAVINGS), case_name<LeavingCase>);

// An amount that is zero without being typed as 0 changes nothing.
TEST_F(BalloonTest, AbandonedEntryChangesNothing) {
  run_b({"5", key::ENTER, "0.001", key::ENTER});
  EXPECT_EQ(schedule.row(5).amount, 131.40);
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE);
}

// A payment taken out at 99999% grows the balance past what can be held to
// the cent: the schedule is left as it was before the entry.
TEST_F(BalloonTest, GrowthBeyondTheCentsLeavesTheSchedule) {
  calculate_all({"4000.00", "3.0", "99999", "2", "12"});
  const Installment first = schedule.row(1);
  const Installment last = schedule.row(36);
  run_b({"1", key::ENTER, "0", key::ENTER});
  EXPECT_EQ(s.row(14, 12, 56), "The balance would grow too large to be held to the cent.");
  EXPECT_EQ(schedule.row(1).amount, first.amount);
  EXPECT_EQ(schedule.row(1).balance, first.balance);
  EXPECT_EQ(schedule.row(36).amount, last.amount);
  EXPECT_EQ(schedule.row(36).balance, 0.0);
}

// Figures wider than their fields never push the bottom row off the screen.
TEST_F(BalloonTest, WideRowAtTheBottomIsCut) {
  // An amount the terms screen refuses, put in by hand: no file holds it.
  s.round_trip(false);
  calculate_all({"9999999999", "3.0", "11.50", "2", "12"});
  run_b({});
  const std::string full = installment_row_text(36);
  ASSERT_GT(full.size(), 80u);
  EXPECT_EQ(s.row(25), full.substr(0, 80));
  EXPECT_EQ(s.row(11, 12, 14), "--- Option \"B\"");
}

}  // namespace

namespace {
// Terms changed since the calculation to 1560 weekly payments: like the
// calculation run, B works on at most the table's 600 installments.
TEST_F(BalloonTest, CountBeyondTheTableIsCutAt600) {
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560.0f);
  run_b({"601", key::ENTER, "12", key::ENTER, "1000", key::ENTER, "a"});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(schedule_length(), 600);
  EXPECT_EQ(round_cents(schedule.row(12).amount), 1131.40);
  EXPECT_EQ(s.row(24, 1, 13), "Final Payment") << s.dump();
  EXPECT_EQ(s.row(14, 5, 1), ">");
}
}  // namespace
