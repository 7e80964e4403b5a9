// Figures for the notes: a loan book through the real binary's --batch to
// CSV on one thread, beside the same loans through the engine alone (read
// and calculated in this process, nothing written), --summary, the batch on
// every core beside one thread, and the filter's peak memory at two sizes
// of book. The binary's output goes to a pipe that this process drains and
// counts, as a reader of the CSV would, to a file, and to /dev/null, which
// shows what the pipe and the file themselves cost; the peak memory is
// measured with /dev/null.
#include "app/batch.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "engine/operations.h"
#include "engine/schedule.h"
#include "files/loan_file.h"

namespace {
struct FilterRun {
  bool started = false;
  int status = 0;
  double wall = 0;
  double cpu = 0;  // user and system, of the child
  std::size_t bytes = 0;
  std::size_t lines = 0;
  std::string first_error;  // standard error's first line
};

// Where the filter's output goes: a pipe drained and counted here, a file
// beside the book, or /dev/null, which takes it at no cost.
enum class Sink { pipe, file, null };

// |binary| with |args| started: standard input from |input|, output to
// |out|, errors to the file |errors|; |traced| stops it for this process
// before it runs.
pid_t start_filter(const std::string& binary, const std::vector<std::string>& args,
                   const std::string& input, int out, const std::string& errors, bool traced) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = open(input.c_str(), O_RDONLY);
  const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || err < 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

// |binary| with |args|, reading |input|.
FilterRun run_filter(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& input, Sink sink = Sink::pipe) {
  FilterRun run;
  const std::string errors = input + ".err";
  int out[2];
  if (pipe(out) != 0) return run;
  const std::string written = input + ".out";
  const int sink_fd = sink == Sink::file ? open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                         : open("/dev/null", O_WRONLY);
  // The read end is this process's alone: the filter's output ends at its exit.
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  const double start = wall_seconds();
  const pid_t pid =
      start_filter(binary, args, input, sink == Sink::pipe ? out[1] : sink_fd, errors, false);
  close(sink_fd);
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return run;
  }
  // Read in large blocks, as a reader that keeps up with the filter would.
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t n = read(out[0], buffer.data(), buffer.size());
    if (n <= 0) break;
    run.bytes += static_cast<std::size_t>(n);
    run.lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + n, '\n'));
  }
  close(out[0]);
  rusage usage{};
  wait4(pid, &run.status, 0, &usage);
  run.wall = wall_seconds() - start;
  run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.started = true;
  std::ifstream err(errors);
  std::getline(err, run.first_error);
  std::filesystem::remove(errors);
  if (sink == Sink::file) {
    run.bytes = std::filesystem::file_size(written);
    std::filesystem::remove(written);
  }
  return run;
}

std::string status_text(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The filter's own peak resident memory (VmHWM) in KiB, read from /proc as
// it exits, with its output into /dev/null; -1 when it cannot be traced. A
// child's ru_maxrss would count this process's pages as well: fork() gives
// them to it until it runs the binary.
long filter_peak_kb(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& input) {
  const int null = open("/dev/null", O_WRONLY);
  const std::string errors = input + ".err";
  const pid_t pid = start_filter(binary, args, input, null, errors, true);
  close(null);
  long peak = -1;
  int status = 0;
  waitpid(pid, &status, 0);  // stopped as it runs the binary
  if (WIFSTOPPED(status)) {
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    int pass_on = 0;
    for (;;) {
      ptrace(PTRACE_CONT, pid, nullptr, pass_on);
      pass_on = 0;
      if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) break;
      if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);) {
          if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
        }
      } else {
        pass_on = WSTOPSIG(status);
      }
    }
  }
  std::filesystem::remove(errors);
  return peak;
}

// What the engine alone does with a book: each line read as the batch
// reads it (its runs replayed), a loan without a calculation then
// calculated in full, as ENTER at both prompts would.
struct EngineRun {
  double cpu = 0;
  int refused = 0;
  long rows = 0;  // installments 1 to the final one, of every loan
  std::string first_refusal;
};

// A line read as the batch reads it: a loan file's text with its "id".
LoanFileRead read_batch_line(const std::string& line, Loan& loan) {
  nlohmann::ordered_json doc;
  const LoanFileRead parsed = parse_loan_json(line, doc);
  return parsed.reason.empty() ? read_loan_json(doc, loan) : parsed;
}

EngineRun run_engine(const std::vector<std::string>& lines) {
  EngineRun run;
  const double start = cpu_seconds();
  // Each line read into the one loan afresh, as the batch reads them.
  Loan loan;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LoanFileRead read = read_batch_line(lines[i], loan);
    RunResult result;
    if (read.loan && read.loan->runs.empty()) {
      cap_schedule_length(loan);
      result = calculate_installments(loan, {static_cast<int>(schedule_length(loan)), {}});
    }
    if (!read.loan || !result.done()) {
      if (run.refused++ == 0) {
        run.first_refusal = "line " + std::to_string(i + 1) + ": " + read.field + ": " +
                            read.reason + result.reason;
      }
      continue;
    }
    run.rows += loan.schedule.final_installment(static_cast<int>(schedule_length(loan)));
  }
  run.cpu = cpu_seconds() - start;
  return run;
}

std::vector<std::string> book_lines(int loans, bool only_360) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(loans));
  for (int i = 0; i < loans; ++i) lines.push_back(loan_book_line(i, only_360));
  return lines;
}

// The machine is shared: each figure is the best of a few runs.
constexpr int TRIES = 3;

// The best of TRIES runs of the filter, or the first that failed (said).
std::optional<FilterRun> best_run(const std::string& binary, const std::vector<std::string>& args,
                                  const std::string& book, Sink sink) {
  FilterRun run;
  for (int t = 0; t < TRIES; ++t) {
    const FilterRun next = run_filter(binary, args, book, sink);
    if (!next.started || next.status != 0) {
      std::printf("    %s: %s, %s\n", args.back().c_str(), status_text(next.status).c_str(),
                  next.first_error.c_str());
      return std::nullopt;
    }
    if (t == 0 || next.wall < run.wall) run = next;
  }
  return run;
}

constexpr const char* SINK_NAMES[] = {"through a pipe", "into a file", "into /dev/null"};

// The load average of the last minute: the machine is shared, and a figure
// on several threads means little without it.
double load_average() {
  double load = -1;
  return getloadavg(&load, 1) == 1 ? load : -1;
}

// One figure of the filter: its time a loan, and for a pipe or a file the
// bytes and their rate.
void print_run(const std::string& what, Sink sink, const FilterRun& run, int loans) {
  std::printf("    %s, %s: %.1f us a loan (wall), %.1f us CPU", what.c_str(),
              SINK_NAMES[static_cast<int>(sink)], run.wall * 1e6 / loans, run.cpu * 1e6 / loans);
  if (sink == Sink::null) {
    std::printf("\n");
  } else {
    std::printf("; %.1f MB at %.0f MB/s\n", static_cast<double>(run.bytes) / 1e6,
                static_cast<double>(run.bytes) / 1e6 / run.wall);
  }
}

// A book through --batch on one thread beside the engine alone, then
// --summary, then on every core beside one thread.
void compare(const std::string& binary, bool batch, const std::string& dir, const char* title,
             int loans, bool only_360, int cores) {
  const std::string book = dir + "/book.jsonl";
  write_loan_book(book, loans, only_360);
  const std::vector<std::string> lines = book_lines(loans, only_360);
  EngineRun engine = run_engine(lines);
  for (int t = 1; t < TRIES; ++t) engine.cpu = std::min(engine.cpu, run_engine(lines).cpu);
  std::printf("  %s, %d loans, %ld installments:\n", title, loans, engine.rows);
  if (engine.refused > 0) {
    std::printf("    the reader refused %d of them (%s)\n", engine.refused,
                engine.first_refusal.c_str());
  }
  std::printf("    engine alone (read and calculate, no output): %.1f us CPU a loan\n",
              engine.cpu * 1e6 / loans);
  if (!batch) return;
  const std::vector<std::string> one = {"--batch", "--jobs", "1"};
  std::optional<FilterRun> one_by_sink[3];
  for (const Sink sink : {Sink::pipe, Sink::file, Sink::null}) {
    const std::optional<FilterRun> run = best_run(binary, one, book, sink);
    if (!run) return;
    one_by_sink[static_cast<int>(sink)] = run;
    print_run("--batch --jobs 1 to CSV", sink, *run, loans);
    // One header line, then one line an installment.
    if (sink == Sink::pipe && run->lines != static_cast<std::size_t>(engine.rows) + 1) {
      std::printf("    the CSV holds %zu lines; the engine counts %ld installments and a header\n",
                  run->lines, engine.rows);
    }
    std::printf("      batch / engine: %.2f CPU, %.2f wall (writing costs %.0f%% of computing)\n",
                run->cpu / engine.cpu, run->wall / engine.cpu,
                (run->cpu - engine.cpu) / engine.cpu * 100);
  }
  if (const std::optional<FilterRun> run =
          best_run(binary, {"--batch", "--jobs", "1", "--summary"}, book, Sink::null)) {
    print_run("--batch --jobs 1 --summary", Sink::null, *run, loans);
  }
  const std::string jobs = std::to_string(cores);
  const double load_before = load_average();
  for (const Sink sink : {Sink::file, Sink::null}) {
    const std::optional<FilterRun> run = best_run(binary, {"--batch", "--jobs", jobs}, book, sink);
    if (!run) return;
    print_run("--batch --jobs " + jobs + " to CSV", sink, *run, loans);
    const double speedup = one_by_sink[static_cast<int>(sink)]->wall / run->wall;
    std::printf("      %.2f times --jobs 1 (aim %.1f, 0.7 a core)\n", speedup, 0.7 * cores);
  }
  std::printf("      load average %.1f before, %.1f after, on %d cores\n", load_before,
              load_average(), cores);
}
}  // namespace

void bench_batch(const std::string& binary) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("kestram8-bench-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(dir);
  std::printf("loan books through --batch, best of %d:\n", TRIES);
  // The filter is there when it takes a line of a book and writes its CSV.
  bool batch = access(binary.c_str(), X_OK) == 0;
  if (batch) {
    const std::string probe = dir + "/probe.jsonl";
    write_loan_book(probe, 1, false);
    const FilterRun run = run_filter(binary, {"--batch"}, probe);
    batch = run.started && run.status == 0 && run.lines > 1;
    if (!batch) {
      std::printf("  --batch is missing from %s (%s: %s)\n", binary.c_str(),
                  status_text(run.status).c_str(), run.first_error.c_str());
    }
  } else {
    std::printf("  no binary at %s: --batch figures skipped\n", binary.c_str());
  }
  const int cores = usable_cores();
  compare(binary, batch, dir, "a mix of frequencies", 10'000, false, cores);
  compare(binary, batch, dir, "30 years of monthly payments", 10'000, true, cores);
  compare(binary, batch, dir, "30 years of monthly payments", 100'000, true, cores);
  if (batch) {
    for (const int jobs : {1, cores}) {
      std::printf("  peak memory of --batch --jobs %d:", jobs);
      for (const int loans : {1'000, 100'000}) {
        const std::string book = dir + "/book.jsonl";
        write_loan_book(book, loans, false);
        std::printf(" %ld KiB at %d loans%s",
                    filter_peak_kb(binary, {"--batch", "--jobs", std::to_string(jobs)}, book),
                    loans, loans == 1'000 ? "," : "\n");
      }
    }
  }
  std::filesystem::remove_all(dir);
}
