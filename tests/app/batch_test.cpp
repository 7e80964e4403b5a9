// The batch filter in this process: its output, messages and exit status
// the same whatever the number of threads and the size of the blocks; the
// input's lines as the filter frames them; a failed write, a failed read.
#include "app/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command.h"
#include "tests/support/golden.h"
#include "tests/support/scratch.h"

namespace {
struct BatchRun {
  std::string out;
  std::string errors;
  int status = -1;

  bool operator==(const BatchRun&) const = default;
};

void PrintTo(const BatchRun& r, std::ostream* os) {
  *os << "status " << r.status << ", " << r.out.size() << " bytes out, errors:\n" << r.errors;
}

// The batch from the file |input| into files of a scratch directory.
BatchRun run_on_file(const std::filesystem::path& input, const BatchRequest& batch) {
  ScratchDirectory dir;
  const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  BatchRun run;
  if (in >= 0 && out >= 0 && err >= 0) run.status = run_batch(batch, in, out, err);
  for (const int fd : {in, out, err}) {
    if (fd >= 0) close(fd);
  }
  run.out = file_bytes(dir / "out");
  run.errors = file_bytes(dir / "err");
  return run;
}

BatchRun run_on(const std::string& input, const BatchRequest& batch) {
  ScratchDirectory dir;
  std::ofstream(dir / "in", std::ios::binary) << input;
  return run_on_file(dir / "in", batch);
}

BatchRequest asked(ExportKind kind, ExportFormat format, int jobs, std::size_t block_lines = 16) {
  BatchRequest batch;
  batch.request.kind = kind;
  batch.request.format = format;
  batch.jobs = jobs;
  batch.block_lines = block_lines;
  return batch;
}

std::string book() {
  return expected_file("batch/book.jsonl");
}

// The book three times over, each time with ids of its own, among lines
// that test the framing: blank ones (spaces and tabs), CR LF line ends, an
// id that is neither a text nor a whole number, a line over 1 MiB, and a
// last line without its line end.
std::string framed_book() {
  std::istringstream lines(book());
  std::vector<std::string> loans;
  for (std::string line; std::getline(lines, line);) loans.push_back(line);
  std::string text;
  int n = 0;
  for (int round = 1; round <= 3; ++round) {
    for (std::string line : loans) {
      if (line.starts_with("{\"id\":\"")) line.insert(7, "R" + std::to_string(round) + "-");
      ++n;
      if (n % 37 == 0) text += " \t \n";
      if (n % 53 == 0) line += "\r";
      if (n == 400) text += "{\"id\": 1.5}\n";
      if (n == 500)
        text += "{\"id\": \"long\", \"pad\": \"" + std::string(1024 * 1024, ' ') + "\"}\n";
      text += line + "\n";
    }
  }
  text.pop_back();
  return text;
}

struct Asked {
  const char* name;
  ExportKind kind;
  ExportFormat format;
};
constexpr Asked OUTPUTS[] = {
    {"schedule_csv", ExportKind::schedule, ExportFormat::standard},
    {"year_end_csv", ExportKind::year_end, ExportFormat::standard},
    {"summary_csv", ExportKind::summary, ExportFormat::standard},
    {"schedule_json", ExportKind::schedule, ExportFormat::json},
    {"year_end_json", ExportKind::year_end, ExportFormat::json},
    {"summary_json", ExportKind::summary, ExportFormat::json},
};

struct JobsCase {
  Asked output;
  bool framed;  // the framed book, else the book as it stands
};

std::string case_name(const testing::TestParamInfo<JobsCase>& info) {
  return std::string(info.param.output.name) + (info.param.framed ? "_framed" : "_book");
}

class BatchJobs : public testing::TestWithParam<JobsCase> {};

// Against one thread with the usual blocks: more threads, and blocks of a
// line each, which cross from thread to thread all the time.
TEST_P(BatchJobs, SameBytesMessagesAndStatusWhateverTheThreadsAndBlocks) {
  const JobsCase& c = GetParam();
  ScratchDirectory dir;
  std::ofstream(dir / "in", std::ios::binary) << (c.framed ? framed_book() : book());
  const BatchRun one = run_on_file(dir / "in", asked(c.output.kind, c.output.format, 1));
  // The book holds loans and bad lines.
  ASSERT_EQ(one.status, EXPORT_FAILED) << one.errors;
  ASSERT_GT(std::count(one.out.begin(), one.out.end(), '\n'), 200);
  ASSERT_GE(std::count(one.errors.begin(), one.errors.end(), '\n'), c.framed ? 45 : 15);
  for (const int jobs : {1, 2, 3, 8, 16}) {
    for (const std::size_t block_lines : {std::size_t{1}, std::size_t{16}}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs, blocks of " + std::to_string(block_lines));
      EXPECT_EQ(run_on_file(dir / "in", asked(c.output.kind, c.output.format, jobs, block_lines)),
                one);
    }
  }
}

std::vector<JobsCase> jobs_cases() {
  std::vector<JobsCase> cases;
  for (const Asked& o : OUTPUTS) {
    cases.push_back({o, false});
    cases.push_back({o, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Books, BatchJobs, testing::ValuesIn(jobs_cases()), case_name);

// A loan of the book by its id, as its line stands.
std::string loan_line(const std::string& id) {
  std::istringstream lines(book());
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("{\"id\":\"" + id + "\"")) return line;
  }
  return "";
}

struct FramingCase {
  const char* name;
  std::string input;
  // The summary's loan column, line by line after the header, and the
  // messages.
  std::string loans;
  std::string errors;
};

std::vector<FramingCase> framing_cases() {
  const std::string g1 = loan_line("G1");
  const std::string g2 = loan_line("G2");
  const std::string big(1024 * 1024 - 2, 'x');
  return {
      {"nothing", "", "", ""},
      {"line_ends", g1 + "\r\n" + g2 + "\n", "G1 G2 ", ""},
      {"no_last_line_end", g1 + "\n" + g2, "G1 G2 ", ""},
      {"blank_lines_counted", "\n \t\n" + g1 + "\n\n{\n" + g2 + "\n", "G1 G2 ",
       "kestram8: line 5: not JSON: byte 2\n"},
      {"at_the_limit", "\"" + big + "\"\n" + g1 + "\n", "G1 ",
       "kestram8: line 1: not a JSON object\n"},
      {"over_the_limit", g1 + "\n\"" + big + "x\"\r\n" + g2 + "\n", "G1 G2 ",
       "kestram8: line 2: larger than 1 MiB\n"},
      {"over_the_limit_without_line_end", g1 + "\n\"" + big + "xx", "G1 ",
       "kestram8: line 2: larger than 1 MiB\n"},
  };
}

std::string loan_column(const std::string& csv) {
  std::istringstream lines(csv);
  std::string line, loans;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) loans += line.substr(0, line.find(',')) + " ";
  return loans;
}

TEST(BatchFraming, LinesAsTheFilterCutsThem) {
  for (const FramingCase& c : framing_cases()) {
    for (const int jobs : {1, 4}) {
      for (const std::size_t block_lines : {std::size_t{1}, std::size_t{16}}) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(jobs) + " jobs, blocks of " +
                     std::to_string(block_lines));
        const BatchRun run =
            run_on(c.input, asked(ExportKind::summary, ExportFormat::csv, jobs, block_lines));
        EXPECT_TRUE(run.out.starts_with("loan,")) << run.out;
        EXPECT_EQ(loan_column(run.out), c.loans);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.status, c.errors.empty() ? EXPORT_OK : EXPORT_FAILED);
      }
    }
  }
}

// |text| written into a pipe a few bytes at a time by a thread of its own,
// which then keeps the pipe open until |close_after| returns.
template <class Reader>
auto through_pipe(const std::string& text, std::size_t piece, bool wait_to_close,
                  Reader close_after) {
  int fds[2];
  EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
  std::mutex mutex;
  std::condition_variable read_done;
  bool done = false;
  std::thread writer([&] {
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::string_view part = std::string_view(text).substr(at, piece);
      if (!write_all(fds[1], part).empty()) break;
    }
    if (wait_to_close) {
      std::unique_lock lock(mutex);
      read_done.wait(lock, [&] { return done; });
    }
    close(fds[1]);
  });
  const auto result = close_after(fds[0]);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  read_done.notify_all();
  writer.join();
  close(fds[0]);
  return result;
}

TEST(BatchInput, ReadInSmallPiecesAsFromAFile) {
  const std::string input = framed_book().substr(0, 150'000);
  const BatchRequest batch = asked(ExportKind::summary, ExportFormat::csv, 4, 3);
  const BatchRun from_file = run_on(input, batch);
  ASSERT_GT(std::count(from_file.out.begin(), from_file.out.end(), '\n'), 100);
  const BatchRun from_pipe = through_pipe(input, 7, false, [&](int in) {
    ScratchDirectory dir;
    const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    BatchRun run;
    run.status = run_batch(batch, in, out, err);
    close(out);
    close(err);
    run.out = file_bytes(dir / "out");
    run.errors = file_bytes(dir / "err");
    return run;
  });
  EXPECT_EQ(from_pipe, from_file);
}

TEST(BatchInput, AFailedReadIsToldAfterTheLinesBeforeIt) {
  ScratchDirectory dir;
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    // A directory opens, and fails at the first read.
    const BatchRun run =
        run_on_file(dir.path(), asked(ExportKind::summary, ExportFormat::csv, jobs));
    EXPECT_EQ(run.status, EXPORT_REFUSED);
    EXPECT_EQ(run.errors, "kestram8: standard input: Is a directory\n");
    EXPECT_TRUE(run.out.starts_with("loan,")) << run.out;
  }
}

// Into /dev/full, whose every write fails, from a pipe that stays open: the
// batch stops at its first write, says why once, and does not wait for the
// rest of its input. Its few lines leave the reading thread waiting for
// more, not for room.
TEST(BatchOutput, AFailedWriteStopsTheBatchWhileItsInputIsStillOpen) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  const std::string g1 = loan_line("G1") + "\n";
  const std::string input = g1 + g1 + g1;
  for (const int jobs : {1, 2, 16}) {
    for (const bool header : {true, false}) {
      SCOPED_TRACE(std::to_string(jobs) + " jobs, header " + std::to_string(header));
      BatchRequest batch = asked(ExportKind::schedule, ExportFormat::standard, jobs, 1);
      batch.header = header;
      const BatchRun run = through_pipe(input, input.size(), true, [&](int in) {
        ScratchDirectory dir;
        const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        BatchRun r;
        r.status = run_batch(batch, in, full, err);
        close(err);
        r.errors = file_bytes(dir / "err");
        return r;
      });
      EXPECT_EQ(run.status, EXPORT_FAILED);
      EXPECT_EQ(run.errors, "kestram8: standard output: No space left on device\n");
    }
  }
  close(full);
}

TEST(BatchOutput, WithoutTheHeaderTheSameLoans) {
  const std::string input = book();
  for (const Asked& o : OUTPUTS) {
    SCOPED_TRACE(o.name);
    BatchRequest batch = asked(o.kind, o.format, 3, 5);
    const BatchRun with = run_on(input, batch);
    batch.header = false;
    const BatchRun without = run_on(input, batch);
    if (o.format == ExportFormat::json) {
      EXPECT_EQ(without, with);
    } else {
      ASSERT_TRUE(with.out.starts_with("loan,")) << with.out.substr(0, 100);
      EXPECT_EQ(without.out, with.out.substr(with.out.find('\n') + 1));
      EXPECT_EQ(without.errors, with.errors);
      EXPECT_EQ(without.status, with.status);
    }
  }
  EXPECT_EQ(run_on("",
                   [] {
                     BatchRequest b = asked(ExportKind::schedule, ExportFormat::csv, 2);
                     b.header = false;
                     return b;
                   }()),
            (BatchRun{"", "", EXPORT_OK}));
}

TEST(UsableCores, TheCoresThisThreadMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // On a thread of its own, so that the test's thread keeps its cores.
  int seen = 0;
  std::thread([&] {
    if (sched_setaffinity(0, sizeof one, &one) == 0) seen = usable_cores();
  }).join();
  EXPECT_EQ(seen, 1);
}
}  // namespace
