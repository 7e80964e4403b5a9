// The 25x80 text screen as a model: cells of a code page 437 character and
// an attribute, one cursor, one current colour and one scrolling region.
// Every drawing rule of the program lives here; back ends only show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/line_model.h"

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;

struct Colour {
  std::uint8_t fg = 7;  // 0-15, plus 16 for blinking
  std::uint8_t bg = 1;  // 0-7
  bool operator==(const Colour&) const = default;
  bool blinking() const { return fg >= 16; }
};

struct Cell {
  unsigned char ch = ' ';
  Colour colour;
  bool operator==(const Cell&) const = default;
};

// Where the next character goes, and in which colour: enough to put the
// cursor back exactly, a pending move included.
struct CursorState {
  int row = 1;
  int col = 1;
  bool pending = false;
  Colour colour;
};

using RowCells = std::array<Cell, SCREEN_COLS>;

class TextScreen {
 public:
  TextScreen();

  void locate(int row, int col);
  void set_colour(int fg, int bg);
  void set_viewport(int top, int bottom);
  void clear_viewport();
  void print_text(std::string_view s);
  void print_line(std::string_view s);
  void tab_to(int col);

  int cursor_row() const { return row_; }
  int cursor_col() const { return head_.column(); }
  // The last character went into column 80 and the move to the next row waits.
  bool move_pending() const { return head_.pending(); }
  Colour colour() const { return colour_; }
  int viewport_top() const { return top_; }
  int viewport_bottom() const { return bottom_; }

  CursorState cursor_state() const { return {row_, cursor_col(), move_pending(), colour_}; }
  void restore_cursor(const CursorState& c);
  // One whole row, read and written cell by cell (cursor and region untouched).
  const RowCells& row_cells(int row) const { return cells_[row - 1]; }
  void put_row(int row, const RowCells& cells);

  // Reading the model (back ends and tests).
  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  // Characters of a row from col, len characters (to the end of the row by default).
  std::string text(int row, int col = 1, int len = SCREEN_COLS) const;
  // Bumped on every change, so a back end redraws only when something changed.
  std::uint64_t revision() const { return revision_; }

 private:
  void put_char(unsigned char ch);
  void line_end();
  void scroll_region();

  std::array<std::array<Cell, SCREEN_COLS>, SCREEN_ROWS> cells_{};
  int row_ = 1;
  // The cursor along its row; the screen adds the rows, the region and the
  // cells.
  LineModel head_{SCREEN_COLS};
  Colour colour_;
  int top_ = 1;
  int bottom_ = SCREEN_ROWS;
  std::uint64_t revision_ = 0;
};
