// Sessions that open the terms entry screen with option I and walk to a field.
#pragma once

#include <string>
#include <vector>

#include "terms/loan_terms.h"
#include "tests/support/session.h"

namespace terms_test {
inline constexpr ColourPair NORMAL = palette::normal;
inline constexpr ColourPair BAR = palette::bar;
inline constexpr ColourPair HIGHLIGHT = palette::entry;
inline constexpr ColourPair MARKER = palette::blinking;
inline constexpr ColourPair LABEL = palette::label;
inline constexpr ColourPair VALUE = palette::value;

// Past the start screen, option I, then Down until field n is asked.
inline Session& open_field(Session& s, int n) {
  s.keys({key::ENTER, "i"});
  for (int k = 1; k < n; ++k) s.keys({key::DOWN});
  return s;
}

// Each text is one key, or a text typed key by key (see Session::keys).
inline Session& press(Session& s, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) s.keys({k});
  return s;
}

// The field whose entry marker blinks, 0 when none does.
inline int marked_field(const Session& s) {
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    if (s.char_at(n + 1, 33) == '>' && s.colour_at(n + 1, 33) == MARKER) return n;
  }
  return 0;
}
}  // namespace terms_test
