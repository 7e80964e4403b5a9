// The terms the schedule's rows were made from. A change of terms leaves the
// rows as they are until the next run; the reports then state the terms the
// rows were made from, not the ones the terms screen shows.
#pragma once

#include <string_view>

#include "terms/loan_terms.h"

// The terms have changed, since the last run that wrote the rows, in a field
// the rows are made from: the amount, the term, the rate, the two
// frequencies or the first payment date. The names and the loan date shape
// no row.
bool rows_from_earlier_terms();

// The loan as the rows were made from it: loan_terms itself, unless
// rows_from_earlier_terms(); then the terms as they stand with the fields
// that shape the rows as the last run found them, and the figures derived
// from those. Valid until the next call.
const LoanTerms& schedule_terms();

// The row the note stands on: the one the main menu keeps for notes, which
// the prompts of D and S leave blank, and the quick-scan too below a grid
// of up to eight lines.
inline constexpr int EARLIER_TERMS_ROW = 22;

// On a screen that shows the schedule: when the rows are from earlier terms,
// a line on |row| (which the screen leaves blank) saying so and how to
// recalculate, in the screen's normal colours; the cursor stays where it
// was. Nothing otherwise.
void show_earlier_terms_note(int row);
// The same line, held for the main menu's blank row, for a screen that has
// no row to spare.
void hold_earlier_terms_note();
