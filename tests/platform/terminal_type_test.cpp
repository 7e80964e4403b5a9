/*
 * Pins down the text terminal_type_refusal returns: empty for a usable terminal type, otherwise
 * the exact reason.
 */
#include "platform/terminal_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(TerminalType, TypesThatCanAddressTheCursorAndClearTheScreenAreTaken) {
  for (const char* term :
       {"xterm-256color", "tmux-256color", "screen", "vt100", "xterm", "linux"}) {
    // Names the type in a failure, since every pass compares against the same empty text.
    SCOPED_TRACE(term);
    EXPECT_EQ(terminal_type_refusal(term), "");
  }
}

TEST(TerminalType, OthersAreRefusedByName) {
  EXPECT_EQ(terminal_type_refusal("dumb"),
            "the terminal type 'dumb' cannot move the cursor or clear the screen");
  EXPECT_EQ(terminal_type_refusal("no-such-terminal"),
            "the terminal type 'no-such-terminal' is unknown here");
  EXPECT_EQ(terminal_type_refusal(""), "the terminal type is not set (TERM is empty)");
  // Null, which getenv returns for an unset variable, must read like an empty TERM.
  EXPECT_EQ(terminal_type_refusal(nullptr), "the terminal type is not set (TERM is empty)");
}
}  // namespace
