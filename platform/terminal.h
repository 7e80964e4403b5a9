// The back end for a real terminal, through ncursesw. It shows the screen
// model and turns the terminal's keys into the program's key codes; it owns
// the terminal from construction to restore() and puts it back on every way
// out (normal end, failure, SIGINT, SIGTERM, SIGHUP, a crash, exit()).
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/printer.h"

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on standard input and output; printing goes to
  // the file or device at printer_path, opened at the first printed line.
  // Throws std::runtime_error when there is no usable terminal. Only one may
  // exist.
  explicit TerminalBackend(std::string printer_path = "kestram8.prn");
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Throws InputClosed once SIGINT, SIGTERM or SIGHUP has arrived or the
  // terminal has hung up.
  std::string read_key(const TextScreen& screen) override;
  std::string wait_key(const TextScreen& screen) override;
  void beep() override;
  std::string today() override;
  PrinterPort& printer_port() override { return printer_; }

  // Gives the terminal back as it was found; safe to call more than once.
  void restore();

  // The signal that closed the input, or 0 when none has arrived.
  static int closing_signal();

 private:
  // The next curses key, or ERR (no key) when not blocking.
  int next_key(bool block);
  // Blocks until standard input or the wake-up pipe has something.
  void wait_for_input();
  // Draws the model (or the size notice) when anything changed since the
  // last draw, and puts the cursor where the model has it.
  void show(const TextScreen& screen);
  void draw_cells(const TextScreen& screen);
  void draw_size_notice();
  bool too_small() const;
  // The curses colour pair for a curses foreground and background, made on
  // first use; 0 when the terminal has no pairs left.
  short colour_pair(short fg, short bg);
  // One key through the size check: a resize is handled here and keys are
  // dropped while the screen is too small; empty when nothing is for the program.
  std::string take_key(int key);

  FilePrinterPort printer_;
  bool active_ = false;
  bool utf8_ = false;
  bool can_blink_ = false;
  ColourDepth colour_depth_ = ColourDepth::none;
  short pairs_[16][8] = {};
  short next_pair_ = 1;
  // What the terminal shows: valid_ false forces a full draw.
  bool valid_ = false;
  bool showing_notice_ = false;
  std::uint64_t drawn_revision_ = 0;
  int shown_cursor_row_ = 0;
  int shown_cursor_col_ = 0;
};
