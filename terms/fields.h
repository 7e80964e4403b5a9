// What each field of the terms entry screen asks, which notations it takes
// and how an entry becomes the field's stored text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/line_input.h"

enum class FieldOutcome {
  settled,     // the text was taken or kept
  refused,     // beep given; the same field is asked again from its marker
  wrong_date,  // message shown and acknowledged; the field starts again
};

struct FieldResult {
  FieldOutcome outcome = FieldOutcome::settled;
  // When refused, or a wrong date: what was refused and what is taken, in
  // the borrower's words.
  std::string reason;
};

// What line input takes for field n, read from the field's entry limit: its
// magnitude is the length, a negative one admits the keys of a number only,
// and a magnitude of 1 (or 0) takes one key at once.
LineRequest field_request(int n);
// Draws the prompt area of field n (rows 13 to 23, to 24 for fields 5 and 6).
void field_prompt(int n);
// Decides what becomes of |input|, the entry just read for field n.
FieldResult accept_field(int n, const LineInput& input);

// The stored MM-DD-YYYY form of a typed date (MMDDYY, MM-DD-YY or
// MM-DD-YYYY, any separators in the short forms), or nothing when the entry
// is no valid date.
std::optional<std::string> date_from_entry(std::string_view entry);
// The same, with the reason when it is no date: the date as read (or the
// entry, when it has no date's shape) and what the field takes, as
// "02-30-2027: February 2027 has 28 days.".
struct DateEntry {
  std::optional<std::string> date;
  std::string reason;
};
DateEntry read_date_entry(std::string_view entry);

// What field n stores when |entry| is typed and ENTER pressed, or why the
// screen refuses it, drawing nothing: for the texts a loan file brings. A
// text the field's prompt could not have taken is refused as well.
struct FieldEntry {
  std::string text;
  std::string_view reason;  // a lasting text; empty when taken
};
FieldEntry field_from_entry(int n, std::string_view entry);
