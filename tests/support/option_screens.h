// Keys for a session from the main menu, and the texts its option screens
// show, for the scenario tests of the options.
#pragma once

#include <string>
#include <vector>

#include "app/menu.h"
#include "tests/support/session.h"

// Start-up, the sample loan calculated with ENTER at both prompts and the
// quick-scan left: the main menu with a schedule.
inline const std::vector<std::string> CALCULATED = {key::ENTER, "i",        key::END,
                                                    key::ENTER, key::ENTER, key::ENTER};

inline Session& with_keys(Session& s, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) s.keys({k});
  return s;
}

// The session goes on from the main menu, with the state as it stands.
inline Session& from_menu(Session& s, const std::vector<std::string>& keys) {
  with_keys(s, keys).run_routine([] { main_menu(); });
  return s;
}

// The text on row |r|, without the blanks around it.
inline std::string text_on(const Session& s, int r) {
  const std::string row = s.row_trimmed(r);
  const std::size_t from = row.find_first_not_of(' ');
  return from == std::string::npos ? "" : row.substr(from);
}

// A reason shown from row |r|, on one row or run on over the next.
inline std::string reason_on(const Session& s, int r) {
  const std::string more = text_on(s, r + 1);
  return text_on(s, r) + (more.empty() ? "" : " " + more);
}
