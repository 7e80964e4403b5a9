/*
 * Places text on the screen by row and column: centred messages, full-width bars and notes drawn
 * aside from the prompt at work. Most helpers move the cursor and print in the current colour, so
 * colour and position are set before the text. show_aside alone saves the cursor and region and
 * puts them back.
 */
#include "shell/screen_helpers.h"

#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/state.h"

double center_column(std::string_view s) {
  return 40 - static_cast<double>(s.size()) / 2;
}

// Odd lengths fall on a half and go to the even column: 5 characters give 37.5 and column 38, 7
// give 36.5 and column 36.
int centered_column(std::string_view s) {
  return static_cast<int>(whole_number(center_column(s)));
}

void center_message(std::string_view s) {
  tab_to(centered_column(s));
  print_text(s);
}

void center_on_row(int row, std::string_view s) {
  locate(row, centered_column(s));
  print_text(s);
}

void prompt_mark(std::string_view mark) {
  set_colour(palette::blinking);
  print_text(mark);
  set_colour(palette::normal);
}

void set_colour(ColourPair pair) {
  set_colour(pair.fg, pair.bg);
}

// A key other than ENTER shows the message again on the next row; on the
// region's last row it stays where it is, so that a held key never scrolls
// the screen away.
void wait_continue() {
  const std::string_view message = "Depress [ESC/ENTER] to continue.";
  center_message(message);
  for (;;) {
    if (line_input({InputKind::one_key}).last_key == "\r") return;
    if (cursor_row() < screen().viewport_bottom()) center_message(message);
  }
}

// The ruler is 60 characters long, so it fits the row only from column 21 or before.
void ruler_line(int row, int col) {
  locate(row, col);
  print_text("----+---10----+---20----+---30----+---40----+---50----+----!");
}

void clear_bottom_rows() {
  locate(24, 1);
  print_text(shell.blank_line);
  print_text(shell.blank_line);
  locate(24, 1);
}

// At column 78 there is room for 3 characters; a pending move counts as no room.
void print_within_row(std::string_view s) {
  const int room = screen().move_pending() ? 0 : SCREEN_COLS + 1 - cursor_col();
  print_text(s.substr(0, static_cast<std::size_t>(room > 0 ? room : 0)));
}

void title_bar(int row, std::string_view text) {
  paint_bar(row, palette::bar);
  center_on_row(row, text);
  set_colour(palette::normal);
}

// The colour stays set on return, which lets title_bar print its text on the bar before going back
// to normal.
void paint_bar(int row, ColourPair colour) {
  set_colour(colour);
  locate(row, 1);
  print_text(shell.blank_line);
  locate(row, 1);
}

void show_aside(int row, std::string_view text, ColourPair colour) {
  text = text.substr(0, SCREEN_COLS);
  TextScreen& s = screen();
  // Taken before anything moves the cursor and restored last, after the region, so the steps
  // between leave no trace in it.
  const CursorState cursor = s.cursor_state();
  const int top = s.viewport_top();
  const int bottom = s.viewport_bottom();
  s.set_viewport(row, row);
  set_colour(colour);
  locate(row, centered_column(text));
  print_within_row(text);
  s.set_viewport(top, bottom);
  s.restore_cursor(cursor);
}

// With width 10, "/data/loans/may" becomes "...ans/may". A width below 3 would wrap the unsigned
// room - 3.
std::string fit_keeping_end(std::string text, int width) {
  const auto room = static_cast<std::size_t>(width);
  for (char& c : text) {
    // Unsigned, so that bytes from 128 up are not negative and mistaken for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = '?';
  }
  if (text.size() > room) text = "..." + text.substr(text.size() - (room - 3));
  return text;
}
