// The screen, keyboard, clock, bell and printer operations the program draws
// and reads through. They act on one model screen and one printer model and
// reach the outside world through the installed Backend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "platform/screen.h"

// The input side has closed: a terminal hung up or was interrupted, or a test
// script ran out of keys. The top-level loop ends the program cleanly.
struct InputClosed {};

class Backend {
 public:
  virtual ~Backend() = default;
  // The next key at once, or an empty text when none is waiting; may throw
  // InputClosed once the terminal has been told to end.
  virtual std::string read_key(const TextScreen& screen) = 0;
  // Shows the screen and blocks until a key arrives; may throw InputClosed.
  virtual std::string wait_key(const TextScreen& screen) = 0;
  virtual void beep() = 0;
  // The date as MM-DD-YYYY.
  virtual std::string today() = 0;
  virtual PrinterPort& printer_port() = 0;

  // The screen and printer models the program draws on through this back end;
  // use_backend gives it fresh ones.
  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  LinePrinter& printer() { return *printer_; }

 private:
  friend void use_backend(Backend& backend);
  TextScreen screen_;
  std::unique_ptr<LinePrinter> printer_;
};

// Installs the back end the operations below use, with a fresh screen and printer.
void use_backend(Backend& backend);
// Takes it away again: every operation below then fails, as before the first
// use_backend (for work that must run without a screen).
void remove_backend();
// The back end installed now; nullptr when none.
Backend* installed_backend();
// Puts |backend| back (nullptr: none) with its screen and printer as they
// stand, for work that borrows another back end for a while.
void reinstall_backend(Backend* backend);
Backend& backend();
TextScreen& screen();
LinePrinter& printer();

void locate(int row, int col);
void set_colour(int fg, int bg);
void set_viewport(int top, int bottom);
void clear_viewport();
void print_text(std::string_view s);
void print_line(std::string_view s);
void tab_to(int col);
int cursor_row();
int cursor_col();

std::string read_key();
std::string wait_key();
void beep();
std::string today();
// The date as the program prints it, MM-DD-YYYY, from the system clock.
std::string system_date();

void printer_text(std::string_view s);
void printer_line(std::string_view s);
void printer_tab_to(int col);
void set_printer_width(int w);
// A print job begins: throws PrinterFailure when the printer cannot take a
// job now.
void check_printer();
// While the printer keeps a job waiting, |hook| is called again and again; it
// may throw to stop the job. It serves every job from the next one on.
void set_printer_wait(std::function<void()> hook);
// The print job has ended, however it ended: a printer opened for it is let go.
void end_print_job() noexcept;
// Where print jobs go (PrinterPort::destination).
std::string printer_destination();
