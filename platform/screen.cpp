/*
 * Keeps a grid of character cells and turns printing, tabbing and scrolling into changes to it.
 * Text reaches the cells through put_char, which first asks head_ whether the line must end;
 * line_end then steps down a row or scrolls the region. Rows and columns count from 1, array
 * indexes from 0.
 */
#include "platform/screen.h"

#include <algorithm>

TextScreen::TextScreen() {
  for (auto& row : cells_) row.fill(Cell{' ', Colour{7, 0}});
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, SCREEN_ROWS);
  head_.move_to(col);
  ++revision_;
}

void TextScreen::restore_cursor(const CursorState& c) {
  locate(c.row, c.col);
  head_.move_to(c.col, c.pending);
  colour_ = c.colour;
}

void TextScreen::put_row(int row, const RowCells& cells) {
  cells_[std::clamp(row, 1, SCREEN_ROWS) - 1] = cells;
  ++revision_;
}

void TextScreen::set_colour(int fg, int bg) {
  colour_ = Colour{static_cast<std::uint8_t>(std::clamp(fg, 0, 31)),
                   static_cast<std::uint8_t>(std::clamp(bg, 0, 7))};
}

void TextScreen::set_viewport(int top, int bottom) {
  top_ = std::clamp(top, 1, SCREEN_ROWS);
  // The lower limit is top_, so the region keeps at least one row: 20 and 5 give 20 to 20.
  bottom_ = std::clamp(bottom, top_, SCREEN_ROWS);
  locate(top_, 1);
}

void TextScreen::clear_viewport() {
  for (int r = top_; r <= bottom_; ++r) cells_[r - 1].fill(Cell{' ', colour_});
  locate(top_, 1);
}

void TextScreen::scroll_region() {
  // Copying from the top down reads each row before it is overwritten; a one-row region is only
  // blanked.
  for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
  cells_[bottom_ - 1].fill(Cell{' ', colour_});
}

// Moves to column 1 of the next row. Inside the region, leaving its bottom row
// scrolls the region; a row outside the region (row 25 below it) never scrolls
// anything and the cursor stays on that row.
void TextScreen::line_end() {
  head_.line_start();
  if (row_ >= top_ && row_ <= bottom_) {
    if (row_ == bottom_) {
      scroll_region();
    } else {
      ++row_;
    }
  }
  ++revision_;
}

// Leaves revision_ to the callers, which bump it after their last character.
void TextScreen::put_char(unsigned char ch) {
  if (head_.must_end_line()) line_end();
  cells_[row_ - 1][head_.column() - 1] = Cell{ch, colour_};
  head_.advance();
}

void TextScreen::print_text(std::string_view s) {
  // Empty text must not end a line, so it returns before text_ends_line is asked.
  if (s.empty()) return;
  if (head_.text_ends_line(s.size())) line_end();
  for (char c : s) put_char(static_cast<unsigned char>(c));
  ++revision_;
}

void TextScreen::print_line(std::string_view s) {
  print_text(s);
  line_end();
}

void TextScreen::tab_to(int col) {
  col = head_.tab_column(col);
  if (head_.tab_ends_line(col)) line_end();
  while (head_.column() < col) put_char(' ');
  ++revision_;
}

std::string TextScreen::text(int row, int col, int len) const {
  std::string out;
  // Stops at the last column: from column 78, a len of 10 gives 3 characters.
  for (int c = col; c < col + len && c <= SCREEN_COLS; ++c)
    out += static_cast<char>(cell(row, c).ch);
  return out;
}
