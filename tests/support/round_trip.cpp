/*
 * Checks that a loan survives being saved and opened again. round_trip_difference writes the
 * loan's text to a scratch file, starts the probe on it, reads the probe's findings through a pipe
 * and compares them by name with the same findings made here. The print jobs run in a forked
 * child, because they change global state, and their bytes come back through a pipe of their own.
 * Both pipes carry the form that encode_sections writes and decode_sections reads. The parent
 * closes its write end before reading, and reads to the end before it waits for the child.
 */
#include "tests/support/round_trip.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/menu.h"
#include "app/program.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "reports/state.h"
#include "tests/support/scratch.h"

// POSIX leaves this declaration to the program; run_probe passes it on so that the probe runs in
// the same environment.
extern char** environ;

namespace {
// A pipe may take fewer bytes than offered, so the rest is offered again from |done|. An
// interrupted write is repeated; any other error ends the copy without a report.
void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The end comes only when every write end of the pipe is closed, so a caller that kept its own
// open would wait here forever.
std::string read_all(int fd) {
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// How a child process ended, in words; empty when it exited with 0.
std::string exit_problem(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("waitpid: ") + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Where two texts first differ: the line in each, numbered from 1.
std::string first_difference(const std::string& a, const std::string& b) {
  const auto split = [](const std::string& s) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // With <=, an empty text still gives one empty line, and a final newline gives an empty last
    // line: "a\n" splits into "a" and "". A lost final newline therefore shows as a difference.
    while (from <= s.size()) {
      const std::size_t nl = s.find('\n', from);
      lines.push_back(s.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
      if (nl == std::string::npos) break;
      from = nl + 1;
    }
    return lines;
  };
  const std::vector<std::string> la = split(a);
  const std::vector<std::string> lb = split(b);
  std::size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
  const auto line = [&](const std::vector<std::string>& l) {
    return i < l.size() ? "\"" + l[i] + "\"" : std::string("(no line)");
  };
  return "line " + std::to_string(i + 1) + ": " + line(la) + " here, " + line(lb) + " reopened";
}

// The bytes at the first difference of two printer streams.
std::string first_byte_difference(const std::string& a, const std::string& b) {
  // Given both ends, mismatch stops at the end of the shorter stream, so the offset is valid even
  // when one stream is the start of the other.
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const auto offset = static_cast<std::size_t>(at.first - a.begin());
  // The search starts one byte before the difference, so that a newline at the difference itself
  // ends the line shown and does not start it. In "ab\ncd" against "ab\ncx" the offset is 4, the
  // newline found is at 2 and the line starts at 3. Both streams agree up to the offset, so the
  // start serves for both.
  const std::size_t line_start = a.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
  return "byte " + std::to_string(offset) + " of " + std::to_string(a.size()) + " here and " +
         std::to_string(b.size()) + " reopened; here its line reads \"" +
         a.substr(from, a.find('\n', offset) - from) + "\", reopened \"" +
         b.substr(from, b.find('\n', offset) - from) + "\"";
}

// Runs the probe on |path|: its standard output, and why it failed (with
// what it wrote on standard error), or an empty reason.
std::string run_probe(const std::string& probe_path, const std::string& path,
                      const std::string& today, const std::string& error_path,
                      std::string& output) {
  int fds[2];
  if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // Standard error goes to a file, which leaves one pipe to drain: with two, the probe could block
  // on the one not being read.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {probe_path, path, today};
  std::vector<char*> argv;
  // The pointers lead into the strings of |args|, which must stay unchanged until the spawn; the
  // list ends with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, probe_path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  // posix_spawn returns its error number and does not promise to set errno, hence strerror on the
  // result.
  if (spawned != 0) {
    close(fds[0]);
    return "cannot start " + probe_path + ": " + std::strerror(spawned);
  }
  // Read before waiting: a probe with more output than the pipe holds would block on its write and
  // never end.
  output = read_all(fds[0]);
  close(fds[0]);
  const std::string problem = exit_problem(pid);
  if (problem.empty()) return {};
  return "the reopening process ended with " + problem + ": " + file_bytes(error_path);
}
}  // namespace

std::string schedule_dump() {
  const long length = schedule_length(program_loan);
  // The reports read the row after the final installment too, and rows an
  // earlier, longer run left after a shorter one come back into the
  // schedule when the terms give it back their count: every row that holds
  // anything is the loan's.
  long last = std::max<long>(length, schedule.dated_rows);
  // Goes down from the last row and stops at the first that holds anything, so empty rows between
  // it and the length are written too.
  for (int k = SCHEDULE_ROWS - 1; k > last; --k) {
    if (!(schedule.row(k) == Installment{})) {
      last = k;
      break;
    }
  }
  last = std::clamp<long>(last, 0, SCHEDULE_ROWS - 1);
  std::string out = "length " + std::to_string(length) + ", dated rows " +
                    std::to_string(schedule.dated_rows) + "\n";
  for (int k = 0; k <= last; ++k) {
    const Installment& r = schedule.row(k);
    char line[320];
    // %a writes a double in hexadecimal without rounding, 1.5 as 0x1.8p+0, so equal text means
    // equal figures where shortened decimals could hide a last-bit change.
    std::snprintf(line, sizeof line,
                  "%d: %02d-%02d-%04d amount %a cost %a to date %a principal %a"
                  " to date %a balance %a\n",
                  k, r.due_month, r.due_day, r.due_year, r.amount, r.cost, r.cost_to_date,
                  r.principal_paid, r.principal_to_date, r.balance);
    out += line;
  }
  return out;
}

Sections print_jobs_here(const std::string& today) {
  // Nothing the jobs do reaches a loan file.
  open_loan_file.path.clear();
  Sections jobs;
  for (const int width : {80, 132}) {
    // The printer's width is the program's since its start, not the loan's:
    // each job starts from none chosen, so that its set-up is printed.
    reset_reports_state();
    HeadlessBackend b(today);
    // All keys are queued before the run, which goes on until they run out. The 132-column job
    // differs only in the "a" before its last ENTER.
    for (const std::string& k : {std::string("p"), key::ENTER, key::ENTER}) b.press(k);
    if (width == 132) b.press("a");
    b.press(key::ENTER);
    use_backend(b);
    run_program_from(
        b, [] { main_menu(); }, true);
    jobs["print " + std::to_string(width)] = b.printer_output().bytes();
  }
  return jobs;
}

Sections printed_jobs(const std::string& today) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  // The child gets a copy of the whole program state, so clearing the loan file's path and
  // resetting the reports there leaves the parent's untouched.
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    close(fds[0]);
    write_all(fds[1], encode_sections(print_jobs_here(today)));
    // No exit handlers: they belong to the process that asked.
    _exit(0);
  }
  close(fds[1]);
  const std::string text = read_all(fds[0]);
  close(fds[0]);
  const std::string problem = exit_problem(pid);
  if (!problem.empty()) throw std::runtime_error("the print jobs' process ended with " + problem);
  Sections jobs = decode_sections(text);
  if (const auto e = jobs.find("error"); e != jobs.end()) {
    throw std::runtime_error("the print jobs' process wrote " + e->second);
  }
  return jobs;
}

// Each section is its name, its size in decimal and its bytes, each followed by a newline: "a"
// holding "x\ny" becomes "a\n3\nx\ny\n". The size lets the bytes contain newlines; a name must
// not.
std::string encode_sections(const Sections& sections) {
  std::string out;
  for (const auto& [name, bytes] : sections) {
    out += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes + "\n";
  }
  return out;
}

// In "a\n3\nx\ny\n" the name ends at 1 and the size at 3, the bytes are 4 to 6, the closing
// newline is at 7 and the next section would start at 8. An empty text gives no sections and no
// error.
Sections decode_sections(const std::string& text) {
  Sections sections;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t name_end = text.find('\n', at);
    const std::size_t size_end =
        name_end == std::string::npos ? std::string::npos : text.find('\n', name_end + 1);
    if (size_end == std::string::npos) return {{"error", "a section without its size"}};
    const std::string name = text.substr(at, name_end - at);
    std::size_t size = 0;
    try {
      size = std::stoul(text.substr(name_end + 1, size_end - name_end - 1));
    } catch (const std::exception&) {
      return {{"error", "section " + name + " has no size"}};
    }
    // The newline after the bytes must stand exactly where the size puts it, which also catches a
    // size that does not fit its bytes.
    if (size_end + 1 + size + 1 > text.size() || text[size_end + 1 + size] != '\n') {
      return {{"error", "section " + name + " is cut short"}};
    }
    sections[name] = text.substr(size_end + 1, size);
    at = size_end + 1 + size + 1;
  }
  return sections;
}

std::string round_trip_difference(const std::string& probe_path, const std::string& today) {
  const std::string text = loan_file_text(current_loan(program_loan));
  const ScratchDirectory dir;
  const std::string path = (dir / "loan.json").string();
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes the stream, so a write that fails only then is still seen by the check below.
  file.close();
  if (!file) return "the loan could not be saved in " + path;
  std::string output;
  const std::string failed =
      run_probe(probe_path, path, today, (dir / "probe.err").string(), output);
  if (!failed.empty()) return failed + "\nThe file:\n" + text;
  const Sections there = decode_sections(output);
  if (const auto e = there.find("error"); e != there.end()) {
    return "the reopening process wrote " + e->second;
  }
  Sections here;
  try {
    here = printed_jobs(today);
  } catch (const std::exception& e) {
    return e.what();
  }
  here["schedule"] = schedule_dump();
  // Saving what was read and saving after the replay must both give the text first saved, so one
  // text is expected under both names.
  here["resaved"] = text;
  here["replayed"] = text;
  std::string differences;
  // Goes by the names expected here, so a section the probe left out is reported as well. Printer
  // streams are compared by byte, the other texts by line.
  for (const auto& [name, bytes] : here) {
    const auto it = there.find(name);
    if (it == there.end()) {
      differences += name + ": not written by the reopening process\n";
    } else if (it->second != bytes) {
      differences += name + " differs at " +
                     (name.starts_with("print") ? first_byte_difference(bytes, it->second)
                                                : first_difference(bytes, it->second)) +
                     "\n";
    }
  }
  // The probe has ended by now, so this sees whatever it did to the file; the scratch directory
  // lasts until the return.
  if (file_bytes(path) != text) differences += "the file was written over when it was opened\n";
  if (differences.empty()) return {};
  return differences + "The file:\n" + text;
}
