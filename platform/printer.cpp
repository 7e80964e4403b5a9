#include "platform/printer.h"

#include <algorithm>

FilePrinterPort::~FilePrinterPort() {
  if (file_ != nullptr) std::fclose(file_);
}

void FilePrinterPort::open() {
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ == nullptr) throw PrinterFailure("Device unavailable");
}

void FilePrinterPort::send(std::string_view bytes) {
  if (file_ == nullptr) open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw PrinterFailure("Device fault");
  }
}

void FilePrinterPort::check_ready() {
  if (file_ == nullptr) open();
}

void MemoryPrinterPort::send(std::string_view bytes) {
  if (!fault_.empty() && bytes_.size() + bytes.size() > fault_after_) throw PrinterFailure(fault_);
  bytes_ += bytes;
}

void MemoryPrinterPort::check_ready() {
  if (!fault_.empty() && bytes_.size() >= fault_after_) throw PrinterFailure(fault_);
}

void FilePrinterPort::end_of_line() {
  if (file_ == nullptr) open();
  if (std::fflush(file_) != 0) throw PrinterFailure("Device fault");
}

void LinePrinter::reset() {
  width_ = 80;
  column_ = 1;
  pending_ = false;
}

void LinePrinter::set_printer_width(int w) {
  width_ = std::max(1, w);
}

void LinePrinter::line_end() {
  port_->send("\r\n");
  port_->end_of_line();
  column_ = 1;
  pending_ = false;
}

// Control characters move no head: a form feed starts a new page at column 1,
// 15 and 18 only switch the character width.
static bool takes_column(char c) {
  return c != FORM_FEED && c != CONDENSED_ON && c != CONDENSED_OFF;
}

void LinePrinter::put(char c) {
  if (!takes_column(c)) {
    port_->send(std::string_view(&c, 1));
    if (c == FORM_FEED) {
      column_ = 1;
      pending_ = false;
      port_->end_of_line();
    }
    return;
  }
  if (pending_) line_end();
  port_->send(std::string_view(&c, 1));
  if (column_ >= width_) {
    pending_ = true;
  } else {
    ++column_;
  }
}

void LinePrinter::printer_text(std::string_view s) {
  const auto printing = std::count_if(s.begin(), s.end(), takes_column);
  if (printing == 0) {
    for (char c : s) put(c);
    return;
  }
  const int room = pending_ ? 0 : width_ - column_ + 1;
  if ((pending_ || column_ > 1) && printing > room) line_end();
  for (char c : s) put(c);
}

void LinePrinter::printer_line(std::string_view s) {
  printer_text(s);
  line_end();
}

void LinePrinter::tab_to(int col) {
  col = std::clamp(col, 1, width_);
  if (pending_ || column_ > col) line_end();
  while (column_ < col) put(' ');
}
