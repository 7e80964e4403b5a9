// The one model of writing along a line of fixed width, shared by the
// screen's rows and the printer's lines: where the next character goes, the
// move after the last column, and when a text or a tab starts a new line.
// The owner moves to the next line itself (the screen a row down or the
// region scrolled, the printer a CR LF) and then calls line_start().
#pragma once

#include <algorithm>
#include <cstddef>

class LineModel {
 public:
  explicit LineModel(int width) : width_(std::max(1, width)) {}

  int width() const { return width_; }
  // The column the next character goes into, from 1.
  int column() const { return column_; }
  // The last character went into the last column and the move to the next
  // line waits for the next character: a full line is never followed by an
  // empty one.
  bool pending() const { return pending_; }

  // The column may stay beyond a narrower width; the next character then
  // fills the last column of the line and the move waits.
  void set_width(int width) { width_ = std::max(1, width); }
  // The head at |column| (held to the line), no move pending.
  void move_to(int column) {
    column_ = std::clamp(column, 1, width_);
    pending_ = false;
  }
  // As move_to, the pending move kept when the head is in the last column.
  void move_to(int column, bool pending) {
    move_to(column);
    pending_ = pending && column_ == width_;
  }
  // Column 1 of a new line.
  void line_start() { move_to(1); }

  // Before a character that takes a column: the pending move must end the
  // line first.
  bool must_end_line() const { return pending_; }
  // After that character went into column(): the head moves on, or stays in
  // the last column with the move pending.
  void advance() {
    if (column_ >= width_) {
      pending_ = true;
    } else {
      ++column_;
    }
  }

  // A text of |taking| characters that take a column starts on a new line
  // when it does not fit in what is left of a line already begun; a line
  // still empty takes it however long it is.
  bool text_ends_line(std::size_t taking) const {
    if (taking == 0 || (!pending_ && column_ == 1)) return false;
    const int room = pending_ ? 0 : width_ - column_ + 1;
    return static_cast<int>(taking) > room;
  }

  // The column a tab goes to: held to the line.
  int tab_column(int column) const { return std::clamp(column, 1, width_); }
  // A tab to a column the head is already past (or with the move pending)
  // goes to that column of the next line.
  bool tab_ends_line(int column) const { return pending_ || column_ > column; }

 private:
  int width_;
  int column_ = 1;
  bool pending_ = false;
};
