// The program's only way of reading what the user types at a prompt.
#pragma once

#include <string>
#include <string_view>

#include "shell/line_rules.h"

// What a navigation key asks of the screen that reads the entry.
namespace nav {
enum Request : int {
  none = 0,       // ENTER
  previous = -2,  // Up, PgUp
  next = 2,       // Down, PgDn
  first = -10,    // Home
  last = 10,      // End
};
}  // namespace nav

// How an entry ended and what it holds.
struct LineInput {
  // The characters taken, after Backspace corrections; "\r" when ENTER ended
  // an entry in which nothing is held; empty after one key.
  std::string entry_text;
  // ENTER, the navigation key that ended the entry, or the one key taken.
  std::string last_key;
  nav::Request nav_request = nav::none;

  // True when ENTER ended an entry in which nothing was typed: the caller
  // keeps the value it has.
  bool is_keep_signal() const { return entry_text == "\r"; }
};

// Reads one entry at the cursor, echoing in the current colour. ESC does not
// return: it enters the main menu.
LineInput line_input(const LineRequest& request);
