#include "platform/printer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/named_pipe.h"
#include "tests/support/scratch.h"

namespace {
const std::string EIGHTY(80, 'x');
const std::string CRLF = "\r\n";
}  // namespace

// Bytes sent and the head's column after short sequences.
TEST(LinePrinter, BytesAndColumn) {
  struct Case {
    const char* what;
    std::function<void(LinePrinter&)> act;
    std::string bytes;
    int column;
    bool pending;
    int lines_ended;  // line ends and form feeds handed to the port
  };
  const std::vector<Case> cases = {
      {"a line ends with CR LF", [](LinePrinter& p) { p.printer_line("abc"); }, "abc" + CRLF, 1,
       false, 1},
      {"text moves the head", [](LinePrinter& p) { p.printer_text("abc"); }, "abc", 4, false, 0},
      {"a line exactly filling the width stays open",
       [](LinePrinter& p) { p.printer_text(EIGHTY); }, EIGHTY, 80, true, 0},
      {"a line end after it ends it once",
       [](LinePrinter& p) {
         p.printer_text(EIGHTY);
         p.printer_line("");
       },
       EIGHTY + CRLF, 1, false, 1},
      {"an 80-character printer_line ends once", [](LinePrinter& p) { p.printer_line(EIGHTY); },
       EIGHTY + CRLF, 1, false, 1},
      {"text after it starts a new printed line",
       [](LinePrinter& p) {
         p.printer_text(EIGHTY);
         p.printer_text("ab");
       },
       EIGHTY + CRLF + "ab", 3, false, 1},
      {"a line longer than the width is continued",
       [](LinePrinter& p) { p.printer_line(EIGHTY + "abcde"); }, EIGHTY + CRLF + "abcde" + CRLF, 1,
       false, 2},
      {"text that does not fit starts a new line",
       [](LinePrinter& p) {
         p.printer_text("abc");
         p.printer_text(std::string(78, 'y'));
       },
       "abc" + CRLF + std::string(78, 'y'), 79, false, 1},
      {"132 columns",
       [](LinePrinter& p) {
         p.set_printer_width(132);
         p.printer_text(EIGHTY);
         p.printer_text(std::string(52, 'y'));
         p.printer_line("");
       },
       EIGHTY + std::string(52, 'y') + CRLF, 1, false, 1},
      {"132 columns continued",
       [](LinePrinter& p) {
         p.set_printer_width(132);
         p.printer_text(std::string(133, 'y'));
       },
       std::string(132, 'y') + CRLF + "y", 2, false, 1},
      {"a form feed takes no column and starts column 1",
       [](LinePrinter& p) {
         p.printer_text("\f");
         p.printer_text(EIGHTY);
       },
       "\f" + EIGHTY, 80, true, 1},
      {"a form feed after text leaves the head at column 1",
       [](LinePrinter& p) {
         p.printer_text("abc");
         p.printer_text("\f");
         p.printer_text(std::string(79, 'y'));
       },
       "abc\f" + std::string(79, 'y'), 80, false, 1},
      {"a form feed after a filled line",
       [](LinePrinter& p) {
         p.printer_text(EIGHTY);
         p.printer_text("\f");
         p.printer_text("a");
       },
       EIGHTY + "\fa", 2, false, 1},
      {"15 and 18 pass through and take no column",
       [](LinePrinter& p) {
         p.printer_text("\x0f");
         p.printer_text(EIGHTY);
         p.printer_line("\x12");
       },
       "\x0f" + EIGHTY + "\x12" + CRLF, 1, false, 1},
      {"control characters inside text", [](LinePrinter& p) { p.printer_text("ab\x0f\x12\fcd"); },
       "ab\x0f\x12\fcd", 3, false, 1},
      {"tab_to writes blanks up to the column",
       [](LinePrinter& p) {
         p.printer_text("abc");
         p.tab_to(8);
       },
       "abc    ", 8, false, 0},
      {"tab_to past the column goes to the next line",
       [](LinePrinter& p) {
         p.printer_text("abcdef");
         p.tab_to(4);
       },
       "abcdef" + CRLF + "   ", 4, false, 1},
      {"tab_to the head's own column stays",
       [](LinePrinter& p) {
         p.printer_text("abc");
         p.tab_to(4);
       },
       "abc", 4, false, 0},
      {"tab_to below 1 counts as 1",
       [](LinePrinter& p) {
         p.printer_text("abc");
         p.tab_to(0);
       },
       "abc" + CRLF, 1, false, 1},
      {"tab_to after a filled line",
       [](LinePrinter& p) {
         p.printer_text(EIGHTY);
         p.tab_to(3);
       },
       EIGHTY + CRLF + "  ", 3, false, 1},
      {"tab_to the last column of 132",
       [](LinePrinter& p) {
         p.set_printer_width(132);
         p.tab_to(132);
         p.printer_text("z");
       },
       std::string(131, ' ') + "z", 132, true, 0},
  };
  for (const Case& c : cases) {
    MemoryPrinterPort port;
    LinePrinter printer(port);
    c.act(printer);
    EXPECT_EQ(port.bytes(), c.bytes) << c.what;
    EXPECT_EQ(printer.column(), c.column) << c.what;
    EXPECT_EQ(printer.pending(), c.pending) << c.what;
    EXPECT_EQ(port.lines_ended(), c.lines_ended) << c.what;
  }
}

TEST(LinePrinter, WidthDefaultsToEightyAndResetRestoresIt) {
  MemoryPrinterPort port;
  LinePrinter printer(port);
  EXPECT_EQ(printer.width(), 80);
  printer.set_printer_width(132);
  EXPECT_EQ(printer.width(), 132);
  printer.printer_text("abc");
  printer.reset();
  EXPECT_EQ(printer.width(), 80);
  EXPECT_EQ(printer.column(), 1);
}

class FilePrinter : public testing::Test {
 protected:
  ScratchDirectory dir;
};

TEST_F(FilePrinter, AppendsAndHandsOverEachLineAtOnce) {
  const auto path = dir / "printer.prn";
  std::ofstream(path, std::ios::binary) << "earlier run\r\n";
  FilePrinterPort port(path.string());
  LinePrinter printer(port);
  printer.printer_text("half");
  printer.printer_line(" a line");
  EXPECT_EQ(file_bytes(path), "earlier run\r\nhalf a line\r\n");
  printer.printer_text("page\f");
  EXPECT_EQ(file_bytes(path), "earlier run\r\nhalf a line\r\npage\f");
}

// No file can be opened: no printer. A write that fails: a device fault. The
// detail names the path and the system's reason.
TEST_F(FilePrinter, FailuresCarryTheDeviceTextAndTheReason) {
  struct Case {
    std::string path;
    const char* text;
    const char* reason;
  };
  std::vector<Case> cases = {{(dir / "no such directory" / "printer.prn").string(),
                              "Device unavailable", "No such file or directory"},
                             {dir.path().string(), "Device unavailable", "Is a directory"}};
  if (std::filesystem::exists("/dev/full"))
    cases.push_back({"/dev/full", "Device fault", "No space left on device"});
  for (const Case& c : cases) {
    FilePrinterPort port(c.path);
    LinePrinter printer(port);
    try {
      printer.printer_line("text");
      ADD_FAILURE() << c.path << ": no failure";
    } catch (const PrinterFailure& failure) {
      EXPECT_STREQ(failure.what(), c.text) << c.path;
      EXPECT_EQ(failure.detail(), c.path + ": " + c.reason);
    }
    EXPECT_FALSE(port.is_open()) << c.path;
  }
}

// The detail names a path given relative to the working directory in full.
TEST_F(FilePrinter, TheDetailNamesTheWholePath) {
  FilePrinterPort port("no such directory/printer.prn");
  try {
    port.check_ready();
    ADD_FAILURE() << "no failure";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.detail(),
              (std::filesystem::current_path() / "no such directory/printer.prn").string() +
                  ": No such file or directory");
  }
}

// The readiness check opens the file without writing to it, and fails as
// the first write would when it cannot be opened.
TEST_F(FilePrinter, ReadinessCheckOpensTheFile) {
  FilePrinterPort ready((dir / "printer.prn").string());
  ready.check_ready();
  EXPECT_TRUE(ready.is_open());
  EXPECT_TRUE(std::filesystem::exists(dir / "printer.prn"));
  EXPECT_EQ(file_bytes(dir / "printer.prn"), "");
  FilePrinterPort missing((dir / "no such directory" / "printer.prn").string());
  try {
    missing.check_ready();
    ADD_FAILURE() << "no failure";
  } catch (const PrinterFailure& failure) {
    EXPECT_STREQ(failure.what(), "Device unavailable");
  }
}

// A job's end lets the file go: the next job opens the path again, so a
// printer file removed or moved away between two jobs is made anew. What a
// job sent without a line end goes out at its end.
TEST_F(FilePrinter, EachJobOpensThePathAfresh) {
  const auto path = dir / "printer.prn";
  FilePrinterPort port(path.string());
  LinePrinter printer(port);
  const auto job = [&](const std::string& text) {
    port.check_ready();
    printer.printer_line(text);
    printer.printer_text(std::string(1, CONDENSED_OFF));
    port.end_job();
    EXPECT_FALSE(port.is_open()) << text;
  };
  job("one");
  EXPECT_EQ(file_bytes(path), "one\r\n\x12");
  std::filesystem::remove(path);
  job("two");
  EXPECT_EQ(file_bytes(path), "two\r\n\x12");
  std::filesystem::rename(path, dir / "old.prn");
  job("three");
  EXPECT_EQ(file_bytes(path), "three\r\n\x12");
  EXPECT_EQ(file_bytes(dir / "old.prn"), "two\r\n\x12");
}

namespace {
constexpr std::chrono::milliseconds SHORT{50};
const std::string LINE(78, 'x');
}  // namespace

// A named pipe that nothing reads, or whose reader takes nothing more: the
// printer is never waited for past the timeout, and the keyboard is looked
// at while it is.
TEST_F(FilePrinter, APipeThatTakesNothingTimesOut) {
  struct Case {
    const char* what;
    bool reader;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"no reader", false, ": no reader for 0.05 seconds"},
      {"a reader that takes nothing", true, ": no byte taken for 0.05 seconds"}};
  for (const Case& c : cases) {
    NamedPipe pipe(dir / c.what);
    if (c.reader) pipe.open_reader(true);
    FilePrinterPort port(pipe.path().string(), SHORT);
    int looks = 0;
    port.while_waiting([&] { ++looks; });
    LinePrinter printer(port);
    int lines = 0;
    try {
      port.check_ready();
      // More lines than the pipe's page holds.
      for (; lines < 10'000; ++lines) printer.printer_line(LINE);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const PrinterFailure& failure) {
      EXPECT_STREQ(failure.what(), "Device timeout") << c.what;
      EXPECT_EQ(failure.detail(), pipe.path().string() + c.reason);
    }
    EXPECT_GT(looks, 0) << c.what;
    EXPECT_FALSE(port.is_open()) << c.what;
    // Whole lines went in until the page was full.
    if (c.reader) {
      EXPECT_EQ(lines, pipe.capacity() / 80) << c.what;
    }
  }
}

// The job waits for a reader that comes within the timeout, and for one
// that empties the full buffer, and then goes on.
TEST_F(FilePrinter, APrinterThatComesBackInTimeGetsTheJob) {
  NamedPipe pipe(dir / "lp");
  FilePrinterPort port(pipe.path().string(), std::chrono::seconds(60));
  std::string received;
  // The wait's first look at the keyboard switches the printer on, and
  // each later one takes what the printer holds.
  port.while_waiting([&] {
    if (!pipe.has_reader()) {
      pipe.open_reader(true);
      received = "on:";
    } else {
      received += pipe.drain();
    }
  });
  LinePrinter printer(port);
  port.check_ready();
  ASSERT_EQ(received, "on:");
  for (int n = 0; n < 100; ++n) printer.printer_line(LINE);
  port.end_job();
  received += pipe.drain();
  std::string expected = "on:";
  for (int n = 0; n < 100; ++n) expected += LINE + CRLF;
  EXPECT_EQ(received, expected);
}

// A wait hook that throws (ESC) stops the wait at once, whatever the
// timeout, and the printer is let go.
TEST_F(FilePrinter, AWaitHookThatThrowsStopsTheWait) {
  struct Stop {};
  NamedPipe pipe(dir / "lp");
  pipe.open_reader(true);
  pipe.fill();
  FilePrinterPort port(pipe.path().string(), std::chrono::seconds(60));
  port.while_waiting([] { throw Stop{}; });
  LinePrinter printer(port);
  port.check_ready();
  EXPECT_THROW(printer.printer_line("waits"), Stop);
  EXPECT_FALSE(port.is_open());
}
