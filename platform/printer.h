// The line printer as a model: a width, a head column and the same pending
// move after the last column as the screen. Bytes go to a PrinterPort.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/line_model.h"

// A printer failure carries one of the device texts: "Device timeout",
// "Device fault", "Out of paper", "Device unavailable". The detail says which
// printer failed and why, in the system's words where it has them
// ("/tmp/x/kestram8.prn: Permission denied"); it is empty when not known.
class PrinterFailure : public std::runtime_error {
 public:
  explicit PrinterFailure(const std::string& text, std::string detail = "")
      : std::runtime_error(text), detail_(std::move(detail)) {}
  const std::string& detail() const { return detail_; }

 private:
  std::string detail_;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(std::string_view bytes) = 0;
  // Called at every line end and form feed, so output never waits in a buffer.
  virtual void end_of_line() = 0;
  // Throws PrinterFailure when nothing could be printed now. A print job
  // calls it before its first line.
  virtual void check_ready() {}
  // The print job has ended, however it ended (printed, stopped with ESC, a
  // failure): a port that opens its printer for each job lets go of it.
  virtual void end_job() noexcept {}
  // Where the jobs go, as the user should know it (an absolute path); empty
  // when the port cannot say.
  virtual std::string destination() const { return {}; }
  // While the printer keeps the program waiting, |hook| is called again and
  // again (at least once before a wait can time out); it may throw to stop
  // the job, and the job's unprinted bytes are then dropped.
  void while_waiting(std::function<void()> hook) { wait_hook_ = std::move(hook); }

 protected:
  void waiting() const {
    if (wait_hook_) wait_hook_();
  }

 private:
  std::function<void()> wait_hook_;
};

// How long a printer may take no byte (or, for a named pipe, have no reader)
// before the job fails with "Device timeout".
inline constexpr std::chrono::milliseconds PRINTER_TIMEOUT{10'000};

// The parallel port stand-in: a file (created when missing and appended to),
// a device or a named pipe. Each job opens the path afresh and closes it at
// its end, so a printer file moved or removed between two jobs is made anew.
// The printer is never waited for without a limit: it is opened and written
// without blocking, and a printer that takes nothing for |timeout| fails.
class FilePrinterPort : public PrinterPort {
 public:
  explicit FilePrinterPort(std::string path = "kestram8.prn",
                           std::chrono::milliseconds timeout = PRINTER_TIMEOUT);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  // Holds the bytes until the line ends.
  void send(std::string_view bytes) override;
  // Hands the line over, waiting as long as the printer keeps taking bytes.
  void end_of_line() override;
  // Opens the path, if it is not open yet.
  void check_ready() override;
  // Hands over what is left if the printer takes it at once, and closes.
  void end_job() noexcept override;
  bool is_open() const { return fd_ >= 0; }
  std::string destination() const override { return shown_path_; }

 private:
  void open();
  void hand_over();
  // One look at the keyboard (the wait hook), the timeout when |deadline|
  // has passed, then a short wait for the printer. Returns true when the
  // printer said it would take bytes; |said_ready| tells that it said so
  // last time and then took none.
  bool pause(std::chrono::steady_clock::time_point deadline, const char* what, bool said_ready);
  // Drops the job's unprinted bytes and closes the printer.
  void let_go() noexcept;
  [[noreturn]] void fail(const char* text, const std::string& reason);
  std::string path_;
  // The path as the failure detail names it: absolute, so that the user
  // knows which file is meant.
  std::string shown_path_;
  std::chrono::milliseconds timeout_;
  int fd_ = -1;
  std::string line_;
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

  int width() const { return head_.width(); }
  int column() const { return head_.column(); }
  bool pending() const { return head_.pending(); }
  // Back to the state of a printer just switched on (start-up).
  void reset();

 private:
  void put(char c);
  void line_end();
  PrinterPort* port_;
  // The head along its line; the printer adds the port the bytes go to.
  LineModel head_{80};
};
