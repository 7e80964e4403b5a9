// The program's only way of reading what the user types at a prompt.
#pragma once

#include <string>
#include <string_view>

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

// Which keys an entry takes, and whether ENTER ends it.
enum class InputKind {
  text,            // up to `length` characters from the blank to "z", then ENTER
  number,          // up to `length` characters of a number (digits, one sign,
                   // one point, one comma), then ENTER
  one_key,         // one key from the blank to "z", taken at once
  one_number_key,  // one key of a number, taken at once
};

// What the six navigation keys (Up, Down, PgUp, PgDn, Home, End) do.
enum class Navigation {
  ends_entry,  // they end the entry with their nav_request
  // At a prompt that stands alone there is no other field for them to move
  // to: they are ignored, and only typing, Backspace, ENTER and ESC act.
  ignored,
};

struct LineRequest {
  InputKind kind = InputKind::one_key;
  // The most characters a text or number entry holds.
  int length = 1;
  Navigation navigation = Navigation::ends_entry;
};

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

// True when line_input, asked |request|, would take every character of
// |text| typed in order: a text that came from elsewhere (a loan file) is
// held to what the prompt could have been typed.
bool entry_typeable(const LineRequest& request, std::string_view text);
