// A named pipe standing in for a printer: made at a path, with a reading end
// the test holds (a printer that is switched on), whose buffer can be cut to
// one page so that a job fills it and the next writer must wait.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_.string());
  }
  ~NamedPipe() {
    if (reader_ >= 0) close(reader_);
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool has_reader() const { return reader_ >= 0; }

  // Opens the reading end without waiting for a writer; with |one_page| its
  // buffer holds a single page (4096 bytes on the target), less than most
  // jobs.
  void open_reader(bool one_page) {
    reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0) throw std::runtime_error("no reader for " + path_.string());
    if (one_page && fcntl(reader_, F_SETPIPE_SZ, 4096) < 0)
      throw std::runtime_error("the pipe's buffer cannot be cut");
  }

  // Fills the buffer through a writer of the test's own, which then leaves:
  // the next writer finds the printer taking nothing.
  void fill() {
    const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) throw std::runtime_error("no writer for " + path_.string());
    const std::string block(4096, 'f');
    while (write(writer, block.data(), block.size()) > 0) {
    }
    while (write(writer, block.data(), 1) > 0) {
    }
    close(writer);
  }

  // How many bytes the buffer holds at most.
  int capacity() const { return fcntl(reader_, F_GETPIPE_SZ); }

  // The bytes waiting in the buffer.
  int waiting() const {
    int n = 0;
    return ioctl(reader_, FIONREAD, &n) == 0 ? n : -1;
  }

  // Everything waiting in the buffer, read without waiting for more.
  std::string drain() {
    std::string bytes;
    char block[4096];
    for (ssize_t n; (n = read(reader_, block, sizeof block)) > 0;) bytes.append(block, n);
    return bytes;
  }

  // Reads |count| bytes as they come (for at most a minute), then stops
  // reading but stays open: a printer that jams. For a thread of its own.
  std::string take_then_stop(std::size_t count) {
    std::string bytes;
    char block[256];
    while (bytes.size() < count) {
      pollfd p{reader_, POLLIN, 0};
      if (poll(&p, 1, 60'000) <= 0) break;
      const ssize_t n = read(reader_, block, std::min(sizeof block, count - bytes.size()));
      if (n > 0) bytes.append(block, n);
      if (n == 0) break;  // the writer has gone
    }
    return bytes;
  }

 private:
  std::filesystem::path path_;
  int reader_ = -1;
};
