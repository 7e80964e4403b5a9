#include "shell/refusal_note.h"

#include <optional>
#include <string>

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

std::optional<HeldNote> held;
// A reason kept for the main menu.
std::string for_menu;

void show_note(int row, std::string_view reason, bool across) {
  take_away_refusal_note();
  TextScreen& s = screen();
  const CursorState cursor = s.cursor_state();
  const int top = s.viewport_top();
  const int bottom = s.viewport_bottom();

  HeldNote note;
  note.row = row;
  note.text = " " + std::string(reason) + " ";
  if (note.text.size() > SCREEN_COLS) note.text.resize(SCREEN_COLS);
  note.before = s.row_cells(row);

  // Drawn inside a one-row region of its own, so that nothing can scroll.
  s.set_viewport(row, row);
  s.set_colour(palette::bar.fg, palette::bar.bg);
  if (across) {
    s.locate(row, 1);
    print_within_row(std::string(SCREEN_COLS, ' '));
  }
  s.locate(row, centered_column(note.text));
  print_within_row(note.text);
  note.drawn = s.row_cells(row);
  s.set_viewport(top, bottom);
  s.restore_cursor(cursor);
  held = std::move(note);
}
}  // namespace

void show_refusal_note(int row, std::string_view reason) {
  show_note(row, reason, false);
}

void show_refusal_bar(int row, std::string_view reason) {
  show_note(row, reason, true);
}

void take_away_refusal_note() {
  if (!held) return;
  TextScreen& s = screen();
  if (s.row_cells(held->row) == held->drawn) s.put_row(held->row, held->before);
  held.reset();
}

std::string_view refusal_note_text() {
  if (!held) return {};
  std::string_view t = held->text;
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

void reset_refusal_note() {
  held.reset();
  for_menu.clear();
}
