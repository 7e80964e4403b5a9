// The program's only way of reading what the user types at a prompt.
#pragma once

#include <string>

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

struct LineInputResult {
  std::string entry_text;
  std::string last_key;
  nav::Request nav_request = nav::none;
};

extern LineInputResult line_input_result;

// Reads one entry at the cursor. |max_length| is the most characters held;
// negative admits number keys only; 1 (or 0, or -1) takes a single key.
// ESC does not return: it enters the main menu.
void line_input(int max_length);
// As line_input, at a prompt that stands alone: there is no other field for
// a navigation key to move to, so Up, Down, PgUp, PgDn, Home and End are
// ignored, and only typing, Backspace, ENTER and ESC act.
void line_input_without_navigation(int max_length);

// Shorthands for the results of the last call.
inline const std::string& entry_text() {
  return line_input_result.entry_text;
}
inline const std::string& last_key() {
  return line_input_result.last_key;
}
inline nav::Request nav_request() {
  return line_input_result.nav_request;
}
// True when ENTER ended an entry in which nothing was typed.
inline bool entry_is_keep_signal() {
  return line_input_result.entry_text == "\r";
}
