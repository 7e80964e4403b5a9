// What a prompt takes, with no keyboard: the kinds of entry, their lengths,
// and the characters an entry takes as they are typed. line_input reads the
// keyboard by these rules, and a text that comes from elsewhere (a loan
// file, a program using the library) is held to them.
#pragma once

#include <string_view>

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

inline bool is_one_key(InputKind kind) {
  return kind == InputKind::one_key || kind == InputKind::one_number_key;
}

inline bool is_numeric(InputKind kind) {
  return kind == InputKind::number || kind == InputKind::one_number_key;
}

// Allowances of a numeric entry: one sign, one point and one comma.
struct Allowances {
  bool sign = true;
  bool point = true;
  bool comma = true;

  bool* for_char(char c) {
    if (c == '+' || c == '-') return &sign;
    if (c == '.') return &point;
    if (c == ',') return &comma;
    return nullptr;
  }
};

// Whether the entry takes |c| now; |allowance| is the one it would use up.
bool key_taken(bool numeric, char c, Allowances& allow, bool*& allowance);

// True when line_input, asked |request|, would take every character of
// |text| typed in order: a text that came from elsewhere (a loan file) is
// held to what the prompt could have been typed.
bool entry_typeable(const LineRequest& request, std::string_view text);
