// The line printer as a model: a width, a head column and the same pending
// move after the last column as the screen. Bytes go to a PrinterPort.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// A printer failure carries one of the device texts: "Device timeout",
// "Device fault", "Out of paper", "Device unavailable".
class PrinterFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(std::string_view bytes) = 0;
  // Called at every line end and form feed, so output never waits in a buffer.
  virtual void end_of_line() = 0;
  // Throws PrinterFailure when nothing could be printed now.
  virtual void check_ready() {}
};

// The parallel port stand-in: a file in the working directory, opened for
// appending at the first output.
class FilePrinterPort : public PrinterPort {
 public:
  explicit FilePrinterPort(std::string path = "kestram8.prn") : path_(std::move(path)) {}
  ~FilePrinterPort() override;
  void send(std::string_view bytes) override;
  void end_of_line() override;
  // Opens the file for appending, if it is not open yet.
  void check_ready() override;

 private:
  void open();
  std::string path_;
  std::FILE* file_ = nullptr;
};

class MemoryPrinterPort : public PrinterPort {
 public:
  void send(std::string_view bytes) override;
  void end_of_line() override { ++lines_; }
  void check_ready() override;
  const std::string& bytes() const { return bytes_; }
  int lines_ended() const { return lines_; }
  void clear() { bytes_.clear(); }
  // From now on the printer fails with |text| once it holds |after| bytes:
  // 0 fails the readiness check, more fails a write part-way.
  void fail_after(std::size_t after, std::string text) {
    fault_after_ = after;
    fault_ = std::move(text);
  }

 private:
  std::string bytes_;
  int lines_ = 0;
  std::string fault_;
  std::size_t fault_after_ = 0;
};

inline constexpr char FORM_FEED = 12;
inline constexpr char CONDENSED_ON = 15;
inline constexpr char CONDENSED_OFF = 18;

class LinePrinter {
 public:
  explicit LinePrinter(PrinterPort& port) : port_(&port) {}
  void attach(PrinterPort& port) { port_ = &port; }

  void printer_text(std::string_view s);
  void printer_line(std::string_view s);
  void tab_to(int col);
  void set_printer_width(int w);

  int width() const { return width_; }
  int column() const { return column_; }
  bool pending() const { return pending_; }
  // Back to the state of a printer just switched on (start-up).
  void reset();

 private:
  void put(char c);
  void line_end();
  PrinterPort* port_;
  int width_ = 80;
  int column_ = 1;
  bool pending_ = false;
};
