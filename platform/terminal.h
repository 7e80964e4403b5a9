// The back end for a real terminal, through ncursesw. It shows the screen
// model and turns the terminal's keys into the program's key codes; it owns
// the terminal from construction to restore() and puts it back on every way
// out (normal end, failure, SIGINT, SIGTERM, SIGHUP, a crash, exit()).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/printer.h"
#include "platform/terminal_keys.h"

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal on standard input and output; printing goes to
  // the file or device at printer_path, opened for each print job, which
  // fails when the printer takes no byte for printer_timeout.
  // Throws std::runtime_error, with the terminal untouched, when there is no
  // usable terminal (none at all, or a type that cannot address the cursor or
  // clear the screen). Only one may exist.
  explicit TerminalBackend(std::string printer_path = "kestram8.prn",
                           std::chrono::milliseconds printer_timeout = PRINTER_TIMEOUT);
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
  // The next key for the program; empty when not blocking and no key is
  // complete. Shows the screen first.
  std::string next_key(const TextScreen& screen, bool block);
  // Moves what the terminal has sent into pending_, noting resizes.
  void take_input();
  // Blocks until standard input or the wake-up pipe has something, or
  // |timeout_ms| has passed (never, when negative).
  void wait_for_input(int timeout_ms);
  // Draws the model (or the size notice) when anything changed since the
  // last draw, and puts the cursor where the model has it.
  void show(const TextScreen& screen);
  void draw_cells(const TextScreen& screen);
  void draw_size_notice();
  bool too_small() const;
  // The curses colour pair for a curses foreground and background (and
  // whether the cell has no video attributes), made on first use; 0 without
  // colours or when the terminal has no pairs left.
  short colour_pair(short fg, short bg, bool plain);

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
  // Bytes read but not yet decoded, and when the last of them came: a begun
  // escape sequence is given the terminal's escape delay to complete.
  std::string pending_;
  std::chrono::steady_clock::time_point last_input_{};
  std::vector<DescribedKey> described_keys_;
  int shown_cursor_row_ = 0;
  int shown_cursor_col_ = 0;
};
