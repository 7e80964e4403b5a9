#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
using Clock = std::chrono::steady_clock;

// How long one look at the printer lasts before the keyboard is looked at
// again: ESC is seen within it.
constexpr int LOOK_MS = 20;

// "10 seconds", "1 second", "0.25 seconds".
std::string seconds_text(std::chrono::milliseconds t) {
  const long long ms = t.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + (ms == 1000 ? " second" : " seconds");
}

bool is_named_pipe(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// One try at handing |bytes| over, at the end of a job that is over
// whatever the printer does: what it does not take now is dropped.
void offer(int fd, std::string_view bytes) {
  if (fd >= 0 && !bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) {
    // Nothing more to do: the job has ended.
  }
}

// Without "." and "..": a path typed relative to the working directory
// names the file from the root, as the user would write it.
std::string absolute_text(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}
}  // namespace

FilePrinterPort::FilePrinterPort(std::string path, std::chrono::milliseconds timeout)
    : path_(std::move(path)),
      shown_path_(absolute_text(path_)),
      timeout_(std::max(timeout, std::chrono::milliseconds(1))) {}

FilePrinterPort::~FilePrinterPort() {
  end_job();
}

void FilePrinterPort::fail(const char* text, const std::string& reason) {
  let_go();
  throw PrinterFailure(text, shown_path_ + ": " + reason);
}

void FilePrinterPort::let_go() noexcept {
  line_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FilePrinterPort::pause(Clock::time_point deadline, const char* what, bool said_ready) {
  try {
    waiting();
  } catch (...) {
    // Stopped while the printer kept the program waiting: as ESC between two
    // lines, the page is ejected, if the printer takes the form feed now.
    offer(fd_, "\f");
    let_go();
    throw;
  }
  if (Clock::now() >= deadline) fail("Device timeout", what + seconds_text(timeout_));
  // A printer that said it would take bytes and then did not is only waited
  // for, not asked again at once.
  if (fd_ < 0 || said_ready) {
    poll(nullptr, 0, LOOK_MS);
    return false;
  }
  pollfd printer{fd_, POLLOUT, 0};
  return poll(&printer, 1, LOOK_MS) > 0;
}

void FilePrinterPort::open() {
  const Clock::time_point deadline = Clock::now() + timeout_;
  for (;;) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0666);
    if (fd_ >= 0) return;
    const int error = errno;
    if (error == EINTR) continue;
    // A named pipe that nothing reads yet: its reader (a spooler) may still
    // be on its way.
    if (error != ENXIO || !is_named_pipe(path_)) fail("Device unavailable", std::strerror(error));
    pause(deadline, "no reader for ", false);
  }
}

void FilePrinterPort::hand_over() {
  Clock::time_point deadline = Clock::now() + timeout_;
  std::size_t done = 0;
  bool said_ready = false;
  while (done < line_.size()) {
    const ssize_t n = ::write(fd_, line_.data() + done, line_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      deadline = Clock::now() + timeout_;
      continue;
    }
    const int error = n < 0 ? errno : EAGAIN;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EWOULDBLOCK) fail("Device fault", std::strerror(error));
    said_ready = pause(deadline, "no byte taken for ", said_ready);
  }
  line_.clear();
}

void FilePrinterPort::send(std::string_view bytes) {
  if (fd_ < 0) open();
  line_ += bytes;
}

void FilePrinterPort::end_of_line() {
  if (fd_ < 0) open();
  hand_over();
}

void FilePrinterPort::check_ready() {
  if (fd_ < 0) open();
}

void FilePrinterPort::end_job() noexcept {
  if (fd_ < 0) return;
  // What was sent without a line end (a pitch switch at the set-up, say)
  // still goes out, if the printer takes it now.
  offer(fd_, line_);
  let_go();
}

void MemoryPrinterPort::send(std::string_view bytes) {
  if (!fault_.empty() && bytes_.size() + bytes.size() > fault_after_) throw PrinterFailure(fault_);
  bytes_ += bytes;
}

void MemoryPrinterPort::check_ready() {
  if (!fault_.empty() && bytes_.size() >= fault_after_) throw PrinterFailure(fault_);
}

void LinePrinter::reset() {
  head_ = LineModel(80);
}

void LinePrinter::set_printer_width(int w) {
  head_.set_width(w);
}

// The head is back at column 1 even when the printer fails to take the line
// or the job is stopped while it waits: the line is dropped, and the next job
// starts at the left margin, not with an empty line.
void LinePrinter::line_end() {
  port_->send("\r\n");
  head_.line_start();
  port_->end_of_line();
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
      head_.line_start();
      port_->end_of_line();
    }
    return;
  }
  if (head_.must_end_line()) line_end();
  port_->send(std::string_view(&c, 1));
  head_.advance();
}

void LinePrinter::printer_text(std::string_view s) {
  const auto printing = std::count_if(s.begin(), s.end(), takes_column);
  if (head_.text_ends_line(static_cast<std::size_t>(printing))) line_end();
  for (char c : s) put(c);
}

void LinePrinter::printer_line(std::string_view s) {
  printer_text(s);
  line_end();
}

void LinePrinter::tab_to(int col) {
  col = head_.tab_column(col);
  if (head_.tab_ends_line(col)) line_end();
  while (head_.column() < col) put(' ');
}
