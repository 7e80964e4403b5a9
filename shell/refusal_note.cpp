#include "shell/refusal_note.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "shell/palette.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"

namespace {
struct HeldNote {
  int row = 0;
  std::string text;
  RowCells before{};  // the row as it was under the note
  RowCells drawn{};   // the row with the note, to tell whether it is still there
};

// The notes shown now: one row, or two for a reason that runs on.
std::vector<HeldNote> held;
// A reason kept for the main menu.
std::string for_menu;
// A line of news kept for the main menu.
std::string menu_line;

// The reason's text on a row of its own, to be given back with the others.
void add_note(int row, std::string_view reason, bool across) {
  TextScreen& s = screen();
  HeldNote note;
  note.row = row;
  note.text = " " + std::string(reason) + " ";
  if (note.text.size() > SCREEN_COLS) note.text.resize(SCREEN_COLS);
  note.before = s.row_cells(row);
  // A bar row is painted across first, so that the note stands on the bar.
  if (across) show_aside(row, std::string(SCREEN_COLS, ' '), palette::bar);
  show_aside(row, note.text, palette::bar);
  note.drawn = s.row_cells(row);
  held.push_back(std::move(note));
}

void show_note(int row, std::string_view reason, bool across) {
  take_away_refusal_note();
  add_note(row, reason, across);
}

// The most of a reason one row shows, a blank either side.
constexpr std::size_t ROW_TEXT = SCREEN_COLS - 2;
}  // namespace

void show_refusal_note_on_two_rows(int row, std::string_view reason) {
  take_away_refusal_note();
  if (reason.size() <= ROW_TEXT) {
    add_note(row, reason, false);
    return;
  }
  // Broken after a clause (its colon or comma) when the rest then fits the
  // second row, else at the last blank that the first row holds.
  std::size_t cut = std::string_view::npos;
  for (const std::string_view mark : {": ", ", "}) {
    const std::size_t at = reason.rfind(mark, ROW_TEXT - 1);
    if (at != std::string_view::npos && reason.size() - (at + 2) <= ROW_TEXT) {
      cut = at + 1;
      break;
    }
  }
  if (cut == std::string_view::npos) cut = reason.rfind(' ', ROW_TEXT);
  if (cut == std::string_view::npos || cut == 0) cut = ROW_TEXT;
  add_note(row, reason.substr(0, cut), false);
  std::string_view rest = reason.substr(cut);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  add_note(row + 1, rest, false);
}

void show_refusal_note(int row, std::string_view reason) {
  show_note(row, reason, false);
}

void show_refusal_bar(int row, std::string_view reason) {
  show_note(row, reason, true);
}

void take_away_refusal_note() {
  TextScreen& s = screen();
  for (const HeldNote& note : held) {
    if (s.row_cells(note.row) == note.drawn) s.put_row(note.row, note.before);
  }
  held.clear();
}

std::string_view refusal_note_text() {
  if (held.empty()) return {};
  std::string_view t = held.front().text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

void refuse_to_main_menu(std::string_view reason) {
  beep();
  hold_refusal_note(reason);
  enter_main_menu();
}

void hold_refusal_note(std::string_view reason) {
  for_menu = reason;
}

void show_held_refusal_note(int row) {
  if (for_menu.empty()) return;
  show_refusal_note(row, for_menu);
  for_menu.clear();
}

void hold_menu_line(std::string_view text) {
  menu_line = text;
}

void show_held_menu_line(int row) {
  if (menu_line.empty()) return;
  show_aside(row, menu_line, palette::normal);
  menu_line.clear();
}

void reset_refusal_note() {
  held.clear();
  for_menu.clear();
  menu_line.clear();
}
