// The schedule's length against the terms' count, through the main menu: a
// count the calculation was given holds until the terms are entered again,
// and the display shortens nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/menu.h"
#include "engine/schedule.h"
#include "shell/refusal_note.h"
#include "terms/loan_terms.h"
#include "tests/support/session.h"

namespace {
const std::string R_TITLE = "--- Option \"R\"........Recalculate a range of payments ---";

Session& from_menu(Session& s, std::initializer_list<std::string> keys) {
  s.keys(keys).run_routine([] { main_menu(); });
  return s;
}

// Twelve of the sample loan's 36 installments calculated: B takes
// installments up to 12 only, until the terms screen gives the schedule the
// terms' count again, even with nothing changed.
TEST(ScheduleLength, TypedCountHoldsUntilTheTermsAreEnteredAgain) {
  Session s;
  s.keys({key::ENTER, "i", key::END, "12", key::ENTER, key::ENTER, key::ENTER}).run();
  ASSERT_EQ(schedule.row(12).balance, 0.0) << s.dump();
  from_menu(s, {"b", "13", key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.row(13, 5, 1), ">") << s.dump();
  EXPECT_EQ(s.row(24, 1, 13), "Final Payment");

  from_menu(s, {"i", key::ESC});
  EXPECT_EQ(loan_terms.payment_count, 36.0f);
  from_menu(s, {"b", "13", key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.row(24, 1, 13), "Instal./Date ") << s.dump();
  EXPECT_EQ(s.row(25, 1, 4), " 13 ");
}

// Terms that call for no payment at all are refused by R, whether or not the
// schedule was displayed in between: the display's count was its own, and
// never stayed behind for the options after it.
TEST(ScheduleLength, DisplayLeavesNoCountForTermsWithoutPayments) {
  for (const bool displayed : {false, true}) {
    SCOPED_TRACE(displayed ? "displayed" : "not displayed");
    Session s;
    s.keys({key::ENTER, "i", key::END, key::ENTER, key::ENTER, key::ENTER}).run();
    from_menu(s, {"i", key::ENTER, key::ENTER, "0.01", key::ENTER, key::ESC});
    ASSERT_EQ(loan_terms.payment_count, 0.0f);
    if (displayed) {
      from_menu(s, {"d", key::ENTER});
      EXPECT_EQ(s.row(12, 1, 4), "  1 ") << s.dump();
    }
    const int bells = s.bells();
    from_menu(s, {"r"});
    EXPECT_EQ(s.bells(), bells + 1);
    EXPECT_NE(s.row(11, 12, 57), R_TITLE) << s.dump();
    EXPECT_EQ(refusal_note_text(), "The term is too short: it must be long enough for one payment.")
        << s.dump();
  }
}
}  // namespace
