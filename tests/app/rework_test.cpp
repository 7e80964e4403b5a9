// Options R and B chosen at the main menu, as the user meets them after a
// calculation, and what they leave for the next calculation run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/menu.h"
#include "engine/installment.h"
#include "engine/operations.h"
#include "engine/schedule.h"
#include "shell/money.h"
#include "shell/refusal_note.h"
#include "terms/loan_figures.h"
#include "terms/loan_terms.h"
#include "tests/support/session.h"

namespace {
const std::string QUICK_SCAN_TITLE =
    "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---";
const std::string MENU_FIRST_LINE = " I..........................INPUT terms of a NEW Mortgage";

// Start-up, the sample loan calculated with ENTER at both prompts and the
// quick-scan left: the main menu with a schedule.
Session& calculated(Session& s) {
  return s.keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER});
}

// The session goes on from the main menu, with the state as it stands.
Session& from_menu(Session& s, std::initializer_list<std::string> keys) {
  s.keys(keys).run_routine([] { main_menu(); });
  return s;
}

// The sample loan's 36 markers with installment |balloon| larger and the
// loan repaid at |last|.
std::string markers(int balloon, int last) {
  std::string out;
  for (int j = 1; j <= 36; ++j) {
    if (j == balloon) {
      out += "B";
    } else if (j == last) {
      out += "l";
    } else if (j > last) {
      out += "n";
    } else {
      out += j % 5 == 0 ? "\xB3" : "x";
    }
  }
  return out;
}

// I, End and ENTER at both prompts: a new calculation run of the sample loan.
const std::initializer_list<std::string> RECALCULATE = {"i", key::END, key::ENTER, key::ENTER};

TEST(Rework, NoneFromTheFirstPaymentThroughTheMenu) {
  Session s;
  calculated(s).keys({"r", "n", key::ENTER, key::ENTER, key::ENTER}).run();
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(s.row(13, 9, 36), std::string(35, 'n') + "B");
  EXPECT_EQ(s.row(25, 1, 22), " 36 03/07/95   5594.26");
  EXPECT_EQ(s.bells(), 0);
}

TEST(Rework, BalloonThroughTheMenuEndsInTheQuickScan) {
  Session s;
  calculated(s).keys({"b", "12", key::ENTER, "1000", key::ENTER, "a", key::ENTER}).run();
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(s.row(13, 9, 36), markers(12, 27));
  EXPECT_EQ(s.row(25, 1, 22), " 27 06/07/94    110.42");
  EXPECT_FALSE(schedule.quick_scan_suppressed);
}

// Left by ESC, B keeps the quick-scan back: the next calculation run ends
// in the main menu, until B is left by ENTER after a change.
TEST(Rework, BalloonLeftByEscHoldsBackTheNextQuickScan) {
  Session s;
  calculated(s).keys({"b", "5", key::ENTER, "0", key::ENTER, key::ESC}).run();
  from_menu(s, RECALCULATE);
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  EXPECT_EQ(schedule.row(5).amount, 131.40);
  EXPECT_TRUE(schedule.quick_scan_suppressed);

  // ENTER alone before a change leaves it held back too.
  from_menu(s, {"b", key::ENTER});
  from_menu(s, RECALCULATE);
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE);

  // Q still shows it; so does R, itself.
  from_menu(s, {"q"});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  from_menu(s, {"r", "150", key::ENTER, "13", key::ENTER});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(schedule.row(13).amount, 150.0);

  from_menu(s, {"b", "5", key::ENTER, "0", key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_FALSE(schedule.quick_scan_suppressed);
  from_menu(s, RECALCULATE);
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE);
  EXPECT_EQ(s.row(25, 1, 22), " 36 03/07/95    131.34");
}

// A restart forgets what B held back.
TEST(Rework, RestartForgetsTheHeldQuickScan) {
  Session s;
  calculated(s).keys({"b", "5", key::ENTER, "0", key::ENTER, key::ESC, "x", key::ENTER});
  s.keys(RECALCULATE).run();
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_FALSE(schedule.quick_scan_suppressed);
}

// Keys (or texts typed key by key) from a table.
Session& keys_of(Session& s, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) s.keys({k});
  return s;
}

struct HeldFiguresCase {
  const char* name;
  std::vector<std::string> keys;  // from the main menu
};
[[maybe_unused]] void PrintTo(const HeldFiguresCase& c, std::ostream* os) {
  *os << c.name;
}

// After a calculation the rate becomes 8047013% compounded daily with annual
// payments: no figure of these terms can be held, and End refuses them. R,
// B, P and S to the printer went on with them (a first cost of INF, an INF
// rate in the printed heading); now each refuses them as End does: the bell,
// the main menu again with the reason below its list, and the schedule and
// the printer untouched.
class FiguresThatCannotBeHeld : public testing::TestWithParam<HeldFiguresCase> {};

TEST_P(FiguresThatCannotBeHeld, AreRefusedWithTheReasonAtTheMenu) {
  Session s;
  calculated(s).keys({"i", key::ENTER, key::ENTER, key::ENTER, "8047013", key::ENTER, "h", "b",
                      key::END, key::ESC});
  s.run();
  ASSERT_FALSE(loan_figures_valid());
  const Schedule kept = schedule;
  const int bells = s.bells();
  keys_of(s, GetParam().keys).run_routine([] { main_menu(); });
  EXPECT_EQ(s.bells(), bells + 1);
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  const std::string reason(loan_figures_refusal());
  ASSERT_FALSE(reason.empty());
  EXPECT_EQ(refusal_note_text(), reason);
  EXPECT_NE(s.row(22).find(reason), std::string::npos) << s.dump();
  EXPECT_EQ(s.row(23, 33, 15), "Please select >");
  EXPECT_TRUE(schedule.rows == kept.rows);
  EXPECT_EQ(s.printed(), "");

  // The next key takes the reason away: the menu stands as drawn.
  from_menu(s, {"z"});
  EXPECT_EQ(s.row_trimmed(22), "");
}

const std::vector<HeldFiguresCase> HELD_FIGURES = {
    {"recalculate_range", {"r"}},
    {"balloon_payments", {"b"}},
    {"print", {"p"}},
    {"year_end_to_the_printer", {"s", "p"}},
};

INSTANTIATE_TEST_SUITE_P(Options, FiguresThatCannotBeHeld, testing::ValuesIn(HELD_FIGURES),
                         [](const auto& info) { return std::string(info.param.name); });

// The year-end summaries on the screen print no figure of the terms: S with
// D still shows them.
TEST(Rework, YearEndOnTheScreenIsStillShown) {
  Session s;
  calculated(s).keys({"i", key::ENTER, key::ENTER, key::ENTER, "8047013", key::ENTER, "h", "b",
                      key::END, key::ESC});
  s.run();
  const int bells = s.bells();
  from_menu(s, {"s", "d"});
  EXPECT_EQ(s.bells(), bells);
  EXPECT_EQ(refusal_note_text(), "");
  EXPECT_EQ(s.row(11, 1, 10), "  Year-end") << s.dump();
}

struct ShortRunCase {
  const char* name;
  std::vector<std::string> keys;  // from start-up to the main menu
  int final_k;                    // the installment the run stopped at
};
[[maybe_unused]] void PrintTo(const ShortRunCase& c, std::ostream* os) {
  *os << c.name;
}

// A calculation run that stops before the terms' count (at a payoff, or at a
// count typed while B holds the quick-scan back) leaves the later rows
// without due dates; the terms screen then gives the schedule back the
// terms' count of 36.
// B making that last installment smaller recalculated the rows after it
// from the dates they held: 0/0/0. The dates now go on from the last
// installment calculated.
class ShortRun : public testing::TestWithParam<ShortRunCase> {};

TEST_P(ShortRun, BalloonAfterItContinuesTheDueDates) {
  const ShortRunCase& c = GetParam();
  Session s;
  keys_of(s, c.keys).run();
  const int k = c.final_k;
  ASSERT_EQ(schedule.row(k).balance, 0.0) << s.dump();
  ASSERT_EQ(schedule.row(k + 1).due_month, 0);
  from_menu(s, {"i", key::ESC});
  ASSERT_EQ(schedule_length(), 36);

  from_menu(s, {"b", std::to_string(k), key::ENTER, "0", key::ENTER});
  const Installment& last = schedule.row(k);
  for (int i = k + 1; i <= 36; ++i) {
    const Installment& r = schedule.row(i);
    const int months = (last.due_year * 12 + last.due_month - 1) + (i - k);
    EXPECT_EQ(r.due_month, months % 12 + 1) << i;
    EXPECT_EQ(r.due_year, months / 12) << i;
    EXPECT_EQ(r.due_day, last.due_day) << i;
  }
  EXPECT_GT(schedule.final_installment(36), k);
  EXPECT_EQ(s.row(25, 1, 12).substr(4), "03/07/95") << s.dump();
}

const std::vector<ShortRunCase> SHORT_RUNS = {
    // A first cost of -3000 repays the loan early.
    {"payoff",
     {key::ENTER, "i", key::END, key::ENTER, "-3000", key::ENTER, key::ENTER, key::ENTER},
     8},
    // Five installments, then B left by ESC after a change, then twelve.
    {"typed_count_without_the_quick_scan",
     {key::ENTER, "i", key::END, "5", key::ENTER, key::ENTER, key::ENTER, "b", "5", key::ENTER, "0",
      key::ENTER, key::ESC, "i", key::END, "12", key::ENTER, key::ENTER},
     12},
};

INSTANTIATE_TEST_SUITE_P(Runs, ShortRun, testing::ValuesIn(SHORT_RUNS),
                         [](const auto& info) { return std::string(info.param.name); });

// After 40 entries option B ends. On a schedule of more than 540
// installments the quick-scan that follows has no grid row left blank: the
// main menu says why the option ended.
TEST(Rework, FortiethEntryOfALongScheduleIsToldAtTheMenu) {
  Session s;
  s.keys({key::ENTER, "i", key::ENTER, key::ENTER, "50", key::ENTER, key::END, key::ENTER,
          key::ENTER, key::ENTER, "b"});
  // Fifty years repay the loan at installment 598.
  for (int i = 0; i < 40; ++i) s.keys({"598", key::ENTER, "0", key::ENTER});
  const int bells_before = 0;
  s.run();
  ASSERT_EQ(schedule_length(), 598);
  EXPECT_EQ(s.row(11, 8, 63), QUICK_SCAN_TITLE) << s.dump();
  EXPECT_EQ(s.bells(), bells_before + 1);
  EXPECT_EQ(refusal_note_text(), "");
  from_menu(s, {});
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  const std::string note = "Option B takes 40 entries at a time: choose B again for more.";
  EXPECT_EQ(refusal_note_text(), note);
  EXPECT_NE(s.row(22).find(note), std::string::npos) << s.dump();
}

// ESC at the first-cost confirmation, of option R from installment 1 or of
// a calculation, leaves the schedule as it was before the option: every row,
// the flags, the length and the dated rows, the due-date cursor, the count
// calculated and the record of the runs. Installment 1 was left paying the
// new amount with the old principal, a schedule no run made, which the loan
// file could not give again.
struct LeftAtTheFirstCostCase {
  const char* name;
  // From start-up to the main menu.
  std::vector<std::string> before;
  // From the main menu, ending with ESC at the confirmation.
  std::vector<std::string> left;
};
void PrintTo(const LeftAtTheFirstCostCase& c, std::ostream* os) {
  *os << c.name;
}

class LeftAtTheFirstCost : public testing::TestWithParam<LeftAtTheFirstCostCase> {};

struct EngineState {
  Schedule schedule;
  long length = 0;
  DueDateCursor cursor;
  int count = 0;
  std::size_t runs = 0;

  static EngineState now() {
    return {::schedule, schedule_length(), due_date_cursor, count_to_calculate,
            recorded_runs.size()};
  }
};

TEST_P(LeftAtTheFirstCost, LeavesTheScheduleAsItWas) {
  const LeftAtTheFirstCostCase& c = GetParam();
  Session s;
  for (const std::string& k : c.before) s.keys({k});
  s.run();
  ASSERT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  const EngineState before = EngineState::now();
  ASSERT_TRUE(before.schedule.schedule_ready);

  for (const std::string& k : c.left) s.keys({k});
  s.run_routine([] { main_menu(); });
  EXPECT_EQ(s.row(13, 12, 57), MENU_FIRST_LINE) << s.dump();
  const EngineState after = EngineState::now();
  for (int k = 0; k < SCHEDULE_ROWS; ++k) {
    EXPECT_EQ(after.schedule.row(k), before.schedule.row(k)) << "row " << k;
  }
  EXPECT_EQ(after.schedule.schedule_ready, before.schedule.schedule_ready);
  EXPECT_EQ(after.schedule.quick_scan_suppressed, before.schedule.quick_scan_suppressed);
  EXPECT_EQ(after.schedule.dated_rows, before.schedule.dated_rows);
  EXPECT_EQ(after.length, before.length);
  EXPECT_EQ(after.cursor.month, before.cursor.month);
  EXPECT_EQ(after.cursor.day, before.cursor.day);
  EXPECT_EQ(after.cursor.year, before.cursor.year);
  EXPECT_EQ(after.cursor.target_day, before.cursor.target_day);
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.runs, before.runs);
}

const std::vector<std::string> CALCULATED = {key::ENTER, "i",        key::END,
                                             key::ENTER, key::ENTER, key::ENTER};
std::vector<std::string> calculated_then(std::initializer_list<std::string> keys) {
  std::vector<std::string> all = CALCULATED;
  all.insert(all.end(), keys);
  return all;
}

const std::vector<LeftAtTheFirstCostCase> LEFT_AT_THE_FIRST_COST = {
    {"r_of_200_from_1", CALCULATED, {"r", "200", key::ENTER, key::ENTER, key::ESC}},
    {"r_from_1_after_a_correction",
     CALCULATED,
     {"r", "200", key::ENTER, key::ENTER, "40", key::ENTER, key::ESC}},
    // A new amount and a count of 12: the opening row and the count were
    // already taken when ESC came.
    {"calculation_of_new_terms",
     calculated_then({"i", key::ENTER, "5000", key::ENTER, key::ESC}),
     {"i", key::END, "12", key::ENTER, key::ESC}},
    // A shorter count over a schedule that R and B reworked: the record of
    // those runs is kept.
    {"calculation_after_r_and_b",
     calculated_then({"r", "150", key::ENTER, "13", key::ENTER, key::ENTER, "b", "20", key::ENTER,
                      "1000", key::ENTER, "a", key::ENTER, key::ENTER}),
     {"i", key::END, "12", key::ENTER, "40", key::ENTER, key::ESC}},
};

INSTANTIATE_TEST_SUITE_P(Prompts, LeftAtTheFirstCost, testing::ValuesIn(LEFT_AT_THE_FIRST_COST),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
