// Options R and B chosen at the main menu, as the user meets them after a
// calculation, and what they leave for the next calculation run.
#include <gtest/gtest.h>

#include <string>

#include "app/menu.h"
#include "engine/schedule.h"
#include "shell/money.h"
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
}  // namespace
