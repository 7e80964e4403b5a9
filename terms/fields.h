// The terms entry screen's side of each field: what its prompt shows, and
// what becomes of an entry, by the rules of field_rules.h.
#pragma once

#include <string>

#include "shell/line_input.h"
#include "terms/field_rules.h"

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

// Draws the prompt area of field n (rows 13 to 23, to 24 for fields 5 and 6).
void field_prompt(int n);
// Decides what becomes of |input|, the entry just read for field n.
FieldResult accept_field(int n, const LineInput& input);
