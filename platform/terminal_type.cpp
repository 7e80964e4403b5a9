// Kept apart from the back end: <term.h> defines a macro for every
// capability name (lines, columns, ...).
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

bool has_string_capability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

std::string terminal_type_refusal(const char* term) {
  const std::string name = term != nullptr ? term : "";
  if (name.empty()) return "the terminal type is not set (TERM is empty)";
  // Only the description is read: setupterm asks the terminal nothing and
  // changes none of its modes.
  TERMINAL* const before = cur_term;
  int status = 0;
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(before);
    return "the terminal type '" + name + "' is unknown here";
  }
  const bool addressable = has_string_capability("cup") && has_string_capability("clear");
  del_curterm(set_curterm(before));
  if (!addressable)
    return "the terminal type '" + name + "' cannot move the cursor or clear the screen";
  return "";
}
