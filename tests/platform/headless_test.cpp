// The headless back end as the tests drive it: keys held back for a number
// of polls, sessions with screens of their own, printer bytes against files.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "tests/support/golden.h"
#include "tests/support/session.h"

TEST(HeadlessBackend, KeyAfterPollsIsHeldBackFromReadKeyOnly) {
  HeadlessBackend b;
  const TextScreen screen;
  b.press("a");
  b.press_after_polls(key::ESC, 3);
  b.press_after_polls("c", 1);
  EXPECT_EQ(b.read_key(screen), "a");
  for (int poll = 1; poll <= 3; ++poll) EXPECT_EQ(b.read_key(screen), "") << poll;
  EXPECT_EQ(b.read_key(screen), key::ESC);
  // wait_key blocks until the key comes: it takes a held-back key at once.
  EXPECT_EQ(b.wait_key(screen), "c");
  EXPECT_EQ(b.keys_read(), 3);
  EXPECT_THROW(b.wait_key(screen), InputClosed);
}

// The polls are counted from when the key reaches the front of the queue.
TEST(HeadlessBackend, PollsCountOnceTheKeyIsNext) {
  HeadlessBackend b;
  const TextScreen screen;
  b.press("a");
  b.press_after_polls("b", 2);
  EXPECT_EQ(b.read_key(screen), "a");
  EXPECT_EQ(b.read_key(screen), "");
  EXPECT_EQ(b.read_key(screen), "");
  EXPECT_EQ(b.read_key(screen), "b");
  EXPECT_EQ(b.read_key(screen), "");
}

// A back end borrowed for a while gives the screen back to the one installed
// before it (or to none), as it stood, whether the work returns or throws.
TEST(BackendInUse, PutsTheBackEndBeforeItBack) {
  for (const bool one_before : {false, true}) {
    for (const bool throws : {false, true}) {
      SCOPED_TRACE(std::string(one_before ? "one before" : "none before") +
                   (throws ? ", a throw" : ", a return"));
      HeadlessBackend before;
      if (one_before) {
        use_backend(before);
        print_text("kept");
      } else {
        remove_backend();
      }
      try {
        HeadlessBackend borrowed;
        const BackendInUse in_use(borrowed);
        EXPECT_EQ(&backend(), &borrowed);
        EXPECT_EQ(screen().text(1, 1, 4), "    ");
        print_text("lent");
        if (throws) throw std::runtime_error("the work failed");
      } catch (const std::runtime_error&) {
        EXPECT_TRUE(throws);
      }
      if (one_before) {
        EXPECT_EQ(&backend(), &before);
        EXPECT_EQ(screen().text(1, 1, 4), "kept");
      } else {
        EXPECT_THROW(backend(), std::logic_error);
      }
    }
  }
  remove_backend();
}

TEST(Session, EachSessionReadsItsOwnScreen) {
  Session first;
  first.keys({key::ENTER}).run();
  Session second;
  second.run();  // no keys: the start screen only
  EXPECT_TRUE(screen_block_is(first.screen(), 11, R"(
       --- Main Options ....... Press [ESC] anytime to return here! ---

    First > I..........................INPUT terms of a NEW Mortgage)"));
  EXPECT_TRUE(screen_colours_are(first.screen(), 11, R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
  // The helpers name what differs.
  EXPECT_FALSE(screen_block_is(first.screen(), 11, "\n--- Main Options"));
  EXPECT_FALSE(screen_colours_are(first.screen(), 13, "\nnnnnn"));
  EXPECT_NE(second.row(23).find("Depress [ENTER] to start KESTRAM8"), std::string::npos)
      << second.dump();
}

TEST(Session, PrinterBytesMatchTheExpectedFile) {
  Session s;
  s.prepare();
  printer_line("KESTRAM8");
  printer_text("Amount");
  printer_tab_to(20);
  printer_line("4000.00");
  printer_line(std::string(85, 'x'));  // continued on a second line
  EXPECT_TRUE(printed_as_file(s.printed(), "printer/lines.prn"));
  EXPECT_FALSE(printed_as_file(s.printed() + "y", "printer/lines.prn"));
  EXPECT_FALSE(printed_as_file(s.printed(), "printer/no-such-file.prn"));
}
