// Printing to the file or device the user chose, through the whole program
// on the headless back end: a whole job of option P lands in the chosen
// file, appended, each job in the file as it is when the job starts; a path
// that cannot be opened, and a printer that takes nothing, are the printer
// failure, named with the path and the reason, with the loan and its
// schedule kept; ESC stops a job that waits for the printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "tests/platform/named_pipe.h"
#include "tests/support/report_tests.h"
#include "tests/support/scratch.h"

namespace {
// The port of the terminal back end, noting each failure it raises.
class WatchedPort : public FilePrinterPort {
 public:
  using FilePrinterPort::FilePrinterPort;
  void check_ready() override {
    noted([this] { FilePrinterPort::check_ready(); });
  }
  void end_of_line() override {
    noted([this] { FilePrinterPort::end_of_line(); });
  }
  std::vector<std::string> failures;

 private:
  template <typename Step>
  void noted(Step step) {
    try {
      step();
    } catch (const PrinterFailure& failure) {
      failures.emplace_back(failure.what());
      throw;
    }
  }
};

class PrinterChoice : public ReportsTest {
 protected:
  // From here on the program prints to path, as the terminal back end does
  // with the path the user chose.
  void print_to(const std::filesystem::path& path,
                std::chrono::milliseconds timeout = PRINTER_TIMEOUT) {
    port = std::make_unique<WatchedPort>(path.string(), timeout);
    s.backend().print_to(*port);
    s.prepare();
  }

  // Row r of the screen without the blanks around it.
  std::string trimmed_row(int r) const {
    const std::string row = s.row(r);
    const auto first = row.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : row.substr(first, row.find_last_not_of(' ') - first + 1);
  }

  // After a printer failure: a key brings the menu back, and the loan and its
  // schedule are still there for option D.
  void expect_loan_kept() {
    option("d", {key::ENTER});
    EXPECT_EQ(loan_terms.borrower_names(), "Oskar Brendelmeyer");
    EXPECT_EQ(s.row(12).substr(0, 12), "  1 04/07/92") << s.dump();
    EXPECT_NE(s.row(12).find("131.40"), std::string::npos) << s.dump();
  }

  ScratchDirectory dir;
  std::unique_ptr<WatchedPort> port;
};
}  // namespace

TEST_F(PrinterChoice, AWholeJobIsAppendedToTheChosenFile) {
  const auto path = dir / "loan.prn";
  std::ofstream(path, std::ios::binary) << "an earlier job\f";
  print_to(path);
  calculate(SAMPLE_LOAN);
  const ProgramOutcome out = option("p", {key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text;
  EXPECT_EQ(file_bytes(path), "an earlier job\f" + expected_file("reports/sample_whole.prn"));
  EXPECT_TRUE(s.printed().empty());
  EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << s.dump();
}

// A device rather than a file: a named pipe, held open for reading as a
// printer holds its port, receives exactly the job's bytes. The job (a few
// kilobytes) fits the pipe, so it is read once the job is done.
TEST_F(PrinterChoice, AWholeJobReachesAPrinterDevice) {
  const auto path = dir / "lp0";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int device = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(device, 0);
  print_to(path);
  calculate(SAMPLE_LOAN);
  option("p", {key::ENTER, key::ENTER, key::ENTER});
  std::string received;
  char block[4096];
  for (ssize_t n; (n = read(device, block, sizeof block)) > 0;) received.append(block, n);
  close(device);
  EXPECT_EQ(received, expected_file("reports/sample_whole.prn"));
}

TEST_F(PrinterChoice, APathThatCannotBeOpenedIsThePrinterFailure) {
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {dir / "no such directory" / "loan.prn", ": No such file or directory"},
      {dir.path(), ": Is a directory"}};
  for (const Case& c : cases) {
    print_to(c.path);
    calculate(SAMPLE_LOAN);
    // The choice and the readiness prompt: the printer is found missing.
    option("p", {key::ENTER, key::ENTER});
    EXPECT_EQ(trimmed_row(14), "Device unavailable") << c.path << s.dump();
    // The row below names the path and the system's reason.
    EXPECT_EQ(trimmed_row(15), c.path.string() + c.reason) << s.dump();
    EXPECT_NE(s.row(16).find("Press any key to return to the main menu."), std::string::npos);
    // The loan and its schedule are still there for the next option.
    EXPECT_EQ(loan_terms.borrower_names(), "Oskar Brendelmeyer");
    option("q", {});
    EXPECT_EQ(s.row(25, 1, 22), " 36 03/07/95    131.34") << s.dump();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "no such directory"));
}

// A path too long for a row is cut at its front, so that the reason stays
// in view; a control character in it shows as "?". The failure screen keeps
// its place.
TEST_F(PrinterChoice, ALongPathIsShownOnOneRow) {
  const std::string folder = std::string(90, 'x') + "\nend";
  print_to(dir / folder / "loan.prn");
  calculate(SAMPLE_LOAN);
  option("p", {key::ENTER, key::ENTER});
  std::string shown = (dir / folder / "loan.prn").string() + ": No such file or directory";
  shown = "..." + shown.substr(shown.size() - 77);
  std::replace(shown.begin(), shown.end(), '\n', '?');
  ASSERT_NE(shown.find("x?end/loan.prn"), std::string::npos) << shown;
  EXPECT_EQ(s.row(15), shown) << s.dump();
  EXPECT_NE(s.row(11).find(" --- The last operation failed --- "), std::string::npos) << s.dump();
  EXPECT_EQ(trimmed_row(14), "Device unavailable");
}

// After a job the main menu names, once, on its blank row and in its own
// colours, the absolute path the job went to: a path too long for the row
// cut at its front, a control character in it shown as "?". A job that
// failed names none.
TEST_F(PrinterChoice, TheMenuNamesWhereTheJobWent) {
  struct Case {
    const char* name;
    std::string folder;
    std::vector<std::string> keys;  // from the main menu on
    std::string lead;               // before the path; none for a failure
  };
  const std::string long_folder = std::string(90, 'x') + "\nend";
  const std::vector<Case> cases = {
      {"P", "", {"p", key::ENTER, key::ENTER, key::ENTER}, "Printed to "},
      {"S", "", {"s", "p", key::ENTER}, "Printed to "},
      {"P stopped",
       "",
       {"p", key::ENTER, key::ENTER, key::ENTER, key::ESC},
       "Print job stopped; printed so far to "},
      {"long path", long_folder, {"p", key::ENTER, key::ENTER, key::ENTER}, "Printed to "},
      // The failure's screen, then any key.
      {"failed", "no such directory", {"p", key::ENTER, key::ENTER, "x"}, ""},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = c.folder.empty() ? dir.path() : dir / c.folder;
    if (!c.lead.empty()) std::filesystem::create_directories(folder);
    // A path as typed, relative to the working directory.
    const std::filesystem::path typed = std::filesystem::relative(folder / "kestram8.prn");
    ASSERT_TRUE(typed.is_relative()) << typed;
    print_to(typed);
    calculate(SAMPLE_LOAN);
    for (const std::string& k : c.keys) s.keys({k});
    s.run_routine([] { main_menu(); });
    ASSERT_EQ(s.row(11, 8, 17), "--- Main Options ") << c.name << s.dump();
    std::string shown;
    if (!c.lead.empty()) {
      std::string path = (folder / "kestram8.prn").string();
      std::replace(path.begin(), path.end(), '\n', '?');
      const std::size_t room = 80 - c.lead.size();
      if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
      shown = c.lead + path;
    }
    EXPECT_EQ(trimmed_row(22), shown) << c.name << s.dump();
    EXPECT_TRUE(screen_colours_are(s.screen(), 22, std::string(80, 'n'))) << c.name;
    EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << c.name;
    // Said once: the menu drawn again has its row blank.
    option(key::ESC, {});
    EXPECT_EQ(s.row_trimmed(22), "") << c.name << s.dump();
  }
}

// Each job opens the printer file afresh: a kestram8.prn removed, or moved
// away, after one job is made anew by the next, which lands in it whole, for
// the schedule and for the year-end summaries.
TEST_F(PrinterChoice, EachJobLandsInThePrinterFileAsItIsNow) {
  const auto path = dir / "kestram8.prn";
  print_to(path);
  calculate(SAMPLE_LOAN);
  const std::string first_job = expected_file("reports/sample_whole.prn");
  // The first set-up switches the pitch to 80 columns; later jobs keep it.
  const std::string later_job = first_job.substr(1);
  option("p", {key::ENTER, key::ENTER, key::ENTER});
  ASSERT_EQ(file_bytes(path), first_job);
  EXPECT_FALSE(port->is_open());
  std::filesystem::remove(path);
  option("p", {key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(file_bytes(path), later_job);
  std::filesystem::rename(path, dir / "old.prn");
  option("p", {key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(file_bytes(path), later_job);
  EXPECT_EQ(file_bytes(dir / "old.prn"), later_job);
  EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << s.dump();
  // The year-end summaries on the printer are a job as well.
  std::filesystem::remove(path);
  option("s", {"p", key::ENTER});
  EXPECT_FALSE(port->is_open());
  const std::string year_end = file_bytes(path);
  EXPECT_NE(year_end.find("Mortgage Schedule NOT SAVED TO FILES -- Year-End Summaries"),
            std::string::npos)
      << year_end;
  EXPECT_EQ(year_end.back(), FORM_FEED);
}

namespace {
// ENTER at the choice and the readiness prompt; at the set-up A for 132
// columns, so that the job (5,504 bytes) overfills the pipe's page, and ENTER.
const std::vector<std::string> WIDE_JOB = {key::ENTER, key::ENTER, "a", key::ENTER};
}  // namespace

// A named pipe that nothing reads, or whose reader takes the first bytes and
// then no more: after the timeout the job ends in the printer failure, a key
// brings the menu back, and the loan and its schedule are kept.
TEST_F(PrinterChoice, APrinterThatTakesNothingIsTheDeviceTimeout) {
  struct Case {
    const char* what;
    bool reader;
    std::vector<std::string> keys;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"no reader", false, {key::ENTER, key::ENTER}, ": no reader for 0.1 seconds"},
      {"a reader that stops", true, WIDE_JOB, ": no byte taken for 0.1 seconds"}};
  for (const Case& c : cases) {
    NamedPipe pipe(dir / c.what);
    std::string taken;
    std::thread reader;
    if (c.reader) {
      pipe.open_reader(true);
      reader = std::thread([&] { taken = pipe.take_then_stop(100); });
    }
    print_to(pipe.path(), std::chrono::milliseconds(100));
    calculate(SAMPLE_LOAN);
    option("p", c.keys);
    if (reader.joinable()) reader.join();
    EXPECT_EQ(trimmed_row(14), "Device timeout") << c.what << s.dump();
    EXPECT_EQ(port->failures, std::vector<std::string>{"Device timeout"}) << c.what;
    EXPECT_EQ(trimmed_row(15), pipe.path().string() + c.reason) << s.dump();
    EXPECT_FALSE(port->is_open()) << c.what;
    if (c.reader) {
      EXPECT_EQ(taken, expected_file("reports/sample_wide.prn").substr(0, 100));
    }
    expect_loan_kept();
  }
}

// ESC while the program waits for a printer (one with no reader yet, or one
// whose buffer is full) stops the job at once, as ESC between two printed
// lines does: the main menu, no failure. The printer, emptied, then takes
// the next job whole, from the top of its page.
TEST_F(PrinterChoice, EscStopsAJobWaitingForThePrinter) {
  struct Case {
    const char* what;
    bool full;
    std::vector<std::string> keys;
    // What the next job sends: the pitch switch of the first set-up too,
    // when the stopped job had not reached it.
    std::size_t from;
  };
  const std::vector<Case> cases = {
      {"no reader", false, {key::ENTER, key::ENTER, key::ESC}, 0},
      {"a full buffer", true, {key::ENTER, key::ENTER, key::ENTER, key::ESC}, 1}};
  for (const Case& c : cases) {
    NamedPipe pipe(dir / c.what);
    if (c.full) {
      pipe.open_reader(true);
      pipe.fill();
    }
    // Long enough that a wait not stopped by ESC ends in the failure.
    print_to(pipe.path(), std::chrono::seconds(60));
    calculate(SAMPLE_LOAN);
    option("p", c.keys);
    EXPECT_EQ(port->failures, std::vector<std::string>{}) << c.what;
    EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << s.dump();
    EXPECT_FALSE(port->is_open()) << c.what;
    if (!c.full) pipe.open_reader(false);
    pipe.drain();
    option("p", {key::ENTER, key::ENTER, key::ENTER});
    EXPECT_EQ(pipe.drain(), expected_file("reports/sample_whole.prn").substr(c.from)) << c.what;
    expect_loan_kept();
  }
}

TEST(PrinterTimeout, IsTheVariablesWholeSecondsOrTen) {
  struct Case {
    const char* value;
    std::chrono::milliseconds timeout;
  };
  const std::vector<Case> cases = {
      {nullptr, std::chrono::seconds(10)}, {"", std::chrono::seconds(10)},
      {"1", std::chrono::seconds(1)},      {"3600", std::chrono::seconds(3600)},
      {"0", std::chrono::seconds(10)},     {"3601", std::chrono::seconds(10)},
      {"1.5", std::chrono::seconds(10)},   {"-1", std::chrono::seconds(10)},
      {" 5", std::chrono::seconds(10)},    {"99999999999", std::chrono::seconds(10)},
      {"ten", std::chrono::seconds(10)}};
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_printer_timeout(c.value), c.timeout) << (c.value ? c.value : "unset");
  }
  EXPECT_EQ(PRINTER_TIMEOUT, std::chrono::seconds(10));
}
