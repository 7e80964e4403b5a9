// Figures for the notes: start-up to first frame and peak memory of the real
// binary on a pseudo-terminal, CPU per key of a long menu session and of the
// engine on the headless back end. Run with `make bench`.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/print_job.h"
#include "engine/calculation.h"
#include "engine/rates.h"
#include "engine/schedule.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/program.h"
#include "shell/start_up.h"
#include "shell/state.h"
#include "terms/loan_terms.h"

namespace {
// Counts this process only, so the real binary, run as a child, adds nothing to it. Callers
// subtract two readings.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads the pty until |needle| has appeared or the deadline passes.
bool read_until(int fd, std::string& seen, const std::string& needle, double deadline) {
  char buf[4096];
  // The whole of |seen| is searched on each pass, so a needle split between two reads is still
  // found, and one already there returns without reading.
  while (seen.find(needle) == std::string::npos) {
    const double left = deadline - wall_seconds();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // The added 1 rounds the wait up: with 0.4 ms left the product truncates to 0, and poll would
    // return at once and spin. A timeout goes back to the deadline check.
    if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    // On Linux, reading a pty whose other side has closed fails with EIO, so a program that has
    // exited ends the wait here.
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// The real program on a pseudo-terminal of 80x25: time until the start
// screen's prompt has been drawn, then ENTER, E, ENTER and its peak memory.
void real_binary(const std::string& binary, int runs) {
  std::vector<double> first_frame;
  long peak_kb = 0;
  for (int i = 0; i < runs; ++i) {
    winsize size{25, 80, 0, 0};
    int fd = -1;
    const double start = wall_seconds();
    const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid == 0) {
      // Only the child gets here. A fixed TERM and locale keep the drawing independent of the
      // terminal the benchmark is run from.
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit leaves the stdio buffers copied from the parent
      // unflushed, so their text is not printed twice.
      _exit(127);
    }
    std::string seen;
    if (!read_until(fd, seen, "to start KESTRAM8", start + 5)) {
      std::printf("  run %d: no start screen within 5 s\n", i);
      // Without the kill, wait4 below would block on a program still waiting at its screen.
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
    // The pty is closed only after this wait, since closing the master side hangs up the program's
    // terminal before it has exited by itself.
    wait4(pid, &status, 0, &usage);
    peak_kb = std::max(peak_kb, usage.ru_maxrss);
    close(fd);
  }
  if (first_frame.empty()) return;
  std::sort(first_frame.begin(), first_frame.end());
  std::printf("real binary on an 80x25 pty, %zu runs:\n", first_frame.size());
  // With 20 sorted times, index 10 is the upper of the two middle values; the last one is the
  // worst.
  std::printf("  start to first drawn frame: median %.2f ms, worst %.2f ms\n",
              first_frame[first_frame.size() / 2] * 1e3, first_frame.back() * 1e3);
  std::printf("  peak resident memory: %ld KiB\n", peak_kb);
}

// A long menu session: refused letters, a refusal and its wait, ESC redraws.
void menu_session(int rounds) {
  HeadlessBackend b;
  b.press(KEY_ENTER);
  for (int i = 0; i < rounds; ++i) {
    b.press("z");
    b.press(KEY_UP);
    b.press("d");
    b.press(KEY_ENTER);
    b.press(KEY_ESC);
  }
  // The keys are queued before the clock starts, so filling the queue is not timed; 20000 rounds
  // make 100001 keys with the first ENTER.
  const double t0 = cpu_seconds();
  run_program(b);
  const double t1 = cpu_seconds();
  std::printf("headless menu session: %d keys, %.2f us CPU per key\n", b.keys_read(),
              (t1 - t0) * 1e6 / b.keys_read());
}

void set_loan(const char* amount, const char* years, const char* rate, const char* compounds,
              const char* payments) {
  loan_terms.loan_amount() = amount;
  loan_terms.term_years() = years;
  loan_terms.nominal_rate() = rate;
  loan_terms.compounds_per_year() = compounds;
  loan_terms.payments_per_year() = payments;
}

void engine(int reps) {
  HeadlessBackend b;
  use_backend(b);
  // The reset comes before the loading, as it would put terms set earlier back to their start-up
  // values.
  reset_program_state();
  load_sample_loan();
  load_frequency_table();
  loan_terms.first_payment_date() = "01-31-1992";
  set_loan("100000.00", "30", "10", "12", "52");  // 1560 payments, cut at 600

  double t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) derive_loan_figures();
  double t1 = cpu_seconds();
  std::printf("derive_loan_figures: %.3f us CPU\n", (t1 - t0) * 1e6 / reps);

  loan_terms.payment_count = MAX_INSTALLMENTS;
  t0 = cpu_seconds();
  for (int i = 0; i < reps; ++i) {
    // Each pass starts again from the loan amount and first payment date set above, so the passes
    // repeat the same work.
    schedule.row(0).balance = 100000;
    due_date_cursor = DueDateCursor{1, 31, 1992, 31};
    for (int k = 1; k <= MAX_INSTALLMENTS; ++k) {
      schedule.row(k).amount = loan_terms.regular_payment;
      compute_installment(k, false);
    }
  }
  t1 = cpu_seconds();
  std::printf("600 installments (compute_installment): %.1f us CPU\n", (t1 - t0) * 1e6 / reps);

  // The whole run as the user drives it: both prompts, settle, quick-scan.
  t0 = cpu_seconds();
  // 2000 reps make 200 runs, and the time is divided by the same quotient. The derivation is part
  // of the timed run.
  for (int i = 0; i < reps / 10; ++i) {
    derive_loan_figures();
    b.press(KEY_ENTER);
    b.press(KEY_ENTER);
    run_program_from(
        b, [] { calculate_schedule(); }, true);
  }
  t1 = cpu_seconds();
  std::printf("calculation run of 600 installments with its screens: %.1f us CPU\n",
              (t1 - t0) * 1e6 / (reps / 10));
}
}  // namespace

int main(int argc, char** argv) {
  std::string binary = argc > 1 ? argv[1] : "";
  if (binary.empty()) {
    const std::string self = argv[0];
    // Looks beside the benchmark itself: "build/bench" gives "build/kestram8". Without a slash,
    // npos + 1 wraps to 0 and the bare name is left.
    binary = self.substr(0, self.find_last_of('/') + 1) + "kestram8";
  }
  if (access(binary.c_str(), X_OK) == 0) {
    real_binary(binary, 20);
    print_job_bench(binary, 5);
  } else {
    std::printf("no binary at %s: real-terminal figures skipped\n", binary.c_str());
  }
  menu_session(20000);
  engine(2000);
  return 0;
}
