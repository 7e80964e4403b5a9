/*
 * Starts a session with one Enter queued and checks menu row 13.
 */
#include <gtest/gtest.h>

#include "tests/support/session.h"

TEST(MainMenu, SmokeStartsAndShowsMenu) {
  Session s;
  s.keys({KEY_ENTER}).run();
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage")
      << s.dump();
}
