// One line that says why an entry was refused. The bell alone leaves the user
// guessing; the note stands on a row the screen leaves blank at that moment
// and goes away at the next key, giving the row back exactly as it was.
#pragma once

#include <string_view>

// Shows |reason| centred on |row| (white on red, a blank either side, cut to
// the row) without moving the cursor or changing the colour. Call it after the
// prompt that asks again has been drawn: a redraw after it would wipe it. A
// second note replaces the first.
void show_refusal_note(int row, std::string_view reason);
// The same for a reason that may not fit one row: one longer than the row
// takes (78 characters with its blanks) goes on over |row| + 1, broken
// after a clause's colon or comma, or else at a blank, and both rows are
// given back together. Only for a screen that
// leaves both rows blank.
void show_refusal_note_on_two_rows(int row, std::string_view reason);
// The same on a screen whose only message row is a bar (white on red across
// the row): the whole row becomes the bar with |reason| centred on it, and
// the next key gives the bar back with its own text.
void show_refusal_bar(int row, std::string_view reason);

// Gives the note's row back as it was before the note, unless the screen has
// drawn over the note since. line_input calls it at every key.
void take_away_refusal_note();

// A refusal that leaves the option for the main menu: the bell, and |reason|
// held until the menu has been drawn afresh, which shows it
// (show_held_refusal_note).
[[noreturn]] void refuse_to_main_menu(std::string_view reason);
// Keeps |reason| for the main menu, for a screen that has no blank row to
// show it on.
void hold_refusal_note(std::string_view reason);
// The held reason, if any, as the note on |row|; it is then no longer held.
void show_held_refusal_note(int row);

// A line that is news, not a refusal (where a printout went): held until the
// main menu is drawn afresh, which shows it centred on the row it keeps for
// notes, in its normal colours. A refusal held with it stands over it, and
// gives it back at the next key. A second line replaces the first.
void hold_menu_line(std::string_view text);
// The held line, if any, on |row|; it is then no longer held.
void show_held_menu_line(int row);

// The text of the note on the screen now, or empty (tests).
std::string_view refusal_note_text();

// No note or line shown or held (restart).
void reset_refusal_note();
