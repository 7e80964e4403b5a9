// Figures for the notes: start-up to first frame and peak memory of the real
// binary on a pseudo-terminal.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench.h"

// Reads the pty until |needle| has appeared (from offset |from| of what was
// seen) or the deadline passes.
bool read_until(int fd, std::string& seen, const std::string& needle, double deadline,
                std::size_t from) {
  char buf[4096];
  while (seen.find(needle, from) == std::string::npos) {
    const double left = deadline - wall_seconds();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

namespace {
// The real program on a pseudo-terminal of 80x25: time until the start
// screen's prompt has been drawn, then ENTER, E, ENTER and its peak memory.
}  // namespace

void bench_real_binary(const std::string& binary, int runs) {
  std::vector<double> first_frame;
  long peak_kb = 0;
  for (int i = 0; i < runs; ++i) {
    winsize size{25, 80, 0, 0};
    int fd = -1;
    const double start = wall_seconds();
    const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string seen;
    if (!read_until(fd, seen, "to start KESTRAM8", start + 5)) {
      std::printf("  run %d: no start screen within 5 s\n", i);
      kill(pid, SIGKILL);
    } else {
      first_frame.push_back(wall_seconds() - start);
      (void)!write(fd, "\r", 1);
      read_until(fd, seen, "Please select", wall_seconds() + 5);
      (void)!write(fd, "e", 1);
      read_until(fd, seen, "return to DOS", wall_seconds() + 5);
      (void)!write(fd, "\r", 1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peak_kb = std::max(peak_kb, usage.ru_maxrss);
    close(fd);
  }
  if (first_frame.empty()) return;
  std::sort(first_frame.begin(), first_frame.end());
  std::printf("real binary on an 80x25 pty, %zu runs:\n", first_frame.size());
  std::printf("  start to first drawn frame: median %.2f ms, worst %.2f ms\n",
              first_frame[first_frame.size() / 2] * 1e3, first_frame.back() * 1e3);
  std::printf("  peak resident memory: %ld KiB\n", peak_kb);
}
