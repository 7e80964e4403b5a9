// The rules of the terms fields, with nothing drawn: what each field's
// line input takes, how a typed date, term or amount becomes the field's
// stored text, and why an entry is refused. The terms screen and the loan
// file both read the fields by them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/line_input.h"

// What line input takes for an entry limit: its magnitude is the length, a
// negative one admits the keys of a number only, and a magnitude of 1 (or 0)
// takes one key at once.
LineRequest entry_request(int entry_limit);
// The same for field n, read from its form's entry limit.
LineRequest field_request(int n);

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

// The term's text from years as typed (YYY.YY), years and months (YYY,MM)
// or months (MMM*), or why it is refused.
FieldEntry term_from_entry(std::string entry);
// Why the amount field refuses |entry|: a comma, which would end its
// reading there (85,000 reads as 85), or an amount beyond the largest the
// prompt names. Empty when it takes it.
std::string_view amount_refusal(std::string_view entry);
