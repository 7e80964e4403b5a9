// A whole print job of 600 installments at 80 columns through the real
// binary on an 80x25 pseudo-terminal: wall time from the ENTER that starts
// the job to the main menu drawn again, and the bytes the program wrote to
// the terminal meanwhile. A one-installment job beside it shows what the
// screens around the job cost on their own.
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench.h"

namespace {
struct Pty {
  int fd = -1;
  pid_t pid = -1;
  std::string seen;
  // Bytes read since the last mark.
  std::size_t mark = 0;

  bool read_until(const std::string& needle, double seconds) {
    return ::read_until(fd, seen, needle, wall_seconds() + seconds, mark);
  }
  // Sends keys once |prompt| has been drawn since the last mark.
  bool answer(const std::string& prompt, const std::string& keys) {
    if (!read_until(prompt, 10)) {
      std::printf("  no \"%s\" within 10 s\n", prompt.c_str());
      return false;
    }
    mark = seen.size();
    return write(fd, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
};

struct JobFigures {
  bool last_line_printed = false;
  double seconds = 0;
  std::size_t terminal_bytes = 0;
  long printed_bytes = 0;
  bool ok = false;
};

bool printed_contains(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string bytes;
  char buf[8192];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes.find(text) != std::string::npos;
}

// One run of the program: the sample loan over 30 years of weekly payments,
// cut at 600 installments (the 600th pays the rest), then option P printing
// |count| installments ("" for all) on 80 columns.
JobFigures run_job(const std::string& binary, const std::string& dir, const std::string& count) {
  JobFigures f;
  const std::string prn = dir + "/kestram8.prn";
  std::remove(prn.c_str());
  winsize size{25, 80, 0, 0};
  Pty t;
  t.pid = forkpty(&t.fd, nullptr, nullptr, &size);
  if (t.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool typed = t.answer("to start KESTRAM8", "\r") && t.answer("Please select", "i") &&
                     t.answer("characters in name(s)", "\r") && t.answer("are permitted.", "\r") &&
                     t.answer("TERM", "30\r") && t.answer("Interest Rate", "\r") &&
                     t.answer("Interest Compounds", "\r") && t.answer("YEARLY Payments", "g") &&
                     t.answer("LOAN (TRANSACTION) Date is", "\x1bOF") &&
                     t.answer("600 payments,", "\r") && t.answer("is acceptable", "\r") &&
                     t.answer("=Menu", "\r") && t.answer("Please select", "p") &&
                     t.answer("[12,18]", count + "\r") && t.answer("when ready", "\r") &&
                     t.answer("if OK.", "");
  if (typed) {
    t.mark = t.seen.size();
    const double start = wall_seconds();
    if (write(t.fd, "\r", 1) == 1 && t.read_until("Please select", 30)) {
      f.seconds = wall_seconds() - start;
      f.terminal_bytes = t.seen.size() - t.mark;
      struct stat st {};
      if (stat(prn.c_str(), &st) == 0) f.printed_bytes = st.st_size;
      f.last_line_printed = printed_contains(prn, count.empty() ? "\r\n600 " : "\r\n  1 ");
      f.ok = true;
      // E, then ENTER at the exit screen.
      t.answer("Please select", "e");
      t.answer("return to DOS", "\r");
    }
  }
  if (!f.ok) kill(t.pid, SIGKILL);
  int status = 0;
  waitpid(t.pid, &status, 0);
  close(t.fd);
  std::remove(prn.c_str());
  return f;
}
}  // namespace

void bench_print_job(const std::string& program, int runs) {
  // The job runs in a scratch directory, so the program is named absolutely.
  char* resolved = realpath(program.c_str(), nullptr);
  if (resolved == nullptr) return;
  const std::string binary = resolved;
  std::free(resolved);
  char tmpl[] = "/tmp/kestram8-bench.XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (dir == nullptr) return;
  JobFigures best_all, best_one;
  for (int i = 0; i < runs; ++i) {
    const JobFigures all = run_job(binary, dir, "");
    const JobFigures one = run_job(binary, dir, "1");
    if (!all.ok || !one.ok || !all.last_line_printed || !one.last_line_printed) {
      std::printf("print job: the session did not reach the main menu again\n");
      break;
    }
    if (!best_all.ok || all.seconds < best_all.seconds) best_all = all;
    if (!best_one.ok || one.seconds < best_one.seconds) best_one = one;
  }
  rmdir(dir);
  if (!best_all.ok) return;
  std::printf("print job on an 80x25 pty, best of %d (ENTER at the set-up to the menu again):\n",
              runs);
  std::printf(
      "  600 installments, 120000 keyboard polls: %.3f s wall, %zu bytes to the terminal,"
      " %ld bytes printed\n",
      best_all.seconds, best_all.terminal_bytes, best_all.printed_bytes);
  std::printf(
      "  1 installment, 200 keyboard polls:        %.3f s wall, %zu bytes to the terminal\n",
      best_one.seconds, best_one.terminal_bytes);
}
