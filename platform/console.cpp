/*
 * Forwards the program's drawing, key and print calls to whichever Backend is installed, through
 * one file-wide pointer. Text goes into that back end's screen and printer models, while keys, the
 * bell and the date come from its virtual methods. Until use_backend has run, these calls throw
 * std::logic_error.
 */
#include "platform/console.h"

#include <ctime>
#include <stdexcept>

namespace {
Backend* installed = nullptr;
std::function<void()> printer_wait;
}  // namespace

// Only the address of b is kept, so b must outlive its installation. The printer model is built on
// the port b names at this moment; a port chosen later gets no text until use_backend runs again.
void use_backend(Backend& b) {
  installed = &b;
  b.screen_ = TextScreen();
  b.printer_ = std::make_unique<LinePrinter>(b.printer_port());
}

void remove_backend() {
  installed = nullptr;
}

Backend* installed_backend() {
  return installed;
}

// A back end put back here must have been through use_backend once, since its printer model is
// null before that.
void reinstall_backend(Backend* b) {
  installed = b;
}

Backend& backend() {
  if (installed == nullptr) throw std::logic_error("no back end installed");
  return *installed;
}
TextScreen& screen() {
  return backend().screen();
}
LinePrinter& printer() {
  return backend().printer();
}

void locate(int row, int col) {
  screen().locate(row, col);
}
void set_colour(int fg, int bg) {
  screen().set_colour(fg, bg);
}
void set_viewport(int top, int bottom) {
  screen().set_viewport(top, bottom);
}
void clear_viewport() {
  screen().clear_viewport();
}
void print_text(std::string_view s) {
  screen().print_text(s);
}
void print_line(std::string_view s) {
  screen().print_line(s);
}
void tab_to(int col) {
  screen().tab_to(col);
}
int cursor_row() {
  return screen().cursor_row();
}
int cursor_col() {
  return screen().cursor_col();
}

std::string read_key() {
  return backend().read_key(screen());
}
std::string wait_key() {
  return backend().wait_key(screen());
}
void beep() {
  backend().beep();
}
std::string today() {
  return backend().today();
}

std::string system_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

void printer_text(std::string_view s) {
  printer().printer_text(s);
}
void printer_line(std::string_view s) {
  printer().printer_line(s);
}
void printer_tab_to(int col) {
  printer().tab_to(col);
}
void set_printer_width(int w) {
  printer().set_printer_width(w);
}
// The hook is handed over at each job start, so it also reaches a port installed after
// set_printer_wait.
void check_printer() {
  PrinterPort& port = backend().printer_port();
  port.while_waiting(printer_wait);
  port.check_ready();
}
void set_printer_wait(std::function<void()> hook) {
  printer_wait = std::move(hook);
}
// Tests the pointer itself because a throw from backend() would end the program here.
void end_print_job() noexcept {
  if (installed != nullptr) installed->printer_port().end_job();
}
std::string printer_destination() {
  return backend().printer_port().destination();
}
