// Bytes sent to the terminal per typed character: the real binary on an
// 80x25 pseudo-terminal, a name typed into the first field of the terms
// screen one key at a time, and what the terminal receives after each key
// counted once the program has gone quiet.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench.h"

namespace {
// Appends what the program sends until |needle| has come (or, when it is
// empty, until nothing more has come for |quiet_ms|); false on a deadline
// of |limit_ms| or the end of the output.
bool read_output(int fd, std::string& seen, const std::string& needle, int quiet_ms, int limit_ms) {
  char buf[4096];
  int waited = 0;
  for (;;) {
    if (!needle.empty() && seen.find(needle) != std::string::npos) return true;
    pollfd p{fd, POLLIN, 0};
    const int step = needle.empty() ? quiet_ms : 50;
    const int ready = poll(&p, 1, step);
    if (ready == 0) {
      if (needle.empty()) return true;
      waited += step;
      if (waited >= limit_ms) return false;
      continue;
    }
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
}

std::string visible(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void typing_bytes_on(const std::string& binary, const char* term) {
  winsize size{25, 80, 0, 0};
  int fd = -1;
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("ESCDELAY");
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  bool ok = read_output(fd, seen, "to start KESTRAM8", 0, 5000);
  ok = ok && write(fd, "\r", 1) == 1 && read_output(fd, seen, "Please select", 0, 5000);
  ok = ok && write(fd, "i", 1) == 1 &&
       read_output(fd, seen, "You may type up to 45 characters", 0, 5000) &&
       read_output(fd, seen, "", 300, 0);
  const std::string typed = "Jane Smith Lee";
  std::vector<std::size_t> counts;
  std::string example;
  for (std::size_t i = 0; ok && i < typed.size(); ++i) {
    std::string update;
    ok = write(fd, &typed[i], 1) == 1 && read_output(fd, update, typed.substr(i, 1), 0, 5000) &&
         read_output(fd, update, "", 150, 0);
    counts.push_back(update.size());
    if (i == 1) example = update;
  }
  // ESC back to the menu, E, ENTER: each answer waited for before the next
  // key, or ESC and E would be one key (Alt+E).
  std::string menu, exit_screen;
  ok = ok && write(fd, "\x1b", 1) == 1 && read_output(fd, menu, "Please select", 0, 5000) &&
       write(fd, "e", 1) == 1 && read_output(fd, exit_screen, "return to DOS", 0, 5000) &&
       write(fd, "\r", 1) == 1;
  if (!ok) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  if (counts.empty()) {
    std::printf("  %s: no terms screen within 5 s\n", term);
    return;
  }
  std::size_t total = 0;
  for (const std::size_t c : counts) total += c;
  std::printf(
      "  %s: %.1f bytes per character (fewest %zu, most %zu, %zu characters);"
      " e.g. \"%s\"\n",
      term, static_cast<double>(total) / static_cast<double>(counts.size()),
      *std::min_element(counts.begin(), counts.end()),
      *std::max_element(counts.begin(), counts.end()), counts.size(), visible(example).c_str());
}
}  // namespace

void bench_typing_bytes(const std::string& binary) {
  std::printf("bytes sent to the terminal per character typed into a field:\n");
  for (const char* term : {"xterm-256color", "tmux-256color", "vt100"})
    typing_bytes_on(binary, term);
}
