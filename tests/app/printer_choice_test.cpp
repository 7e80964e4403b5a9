// Printing to the file or device the user chose, through the whole program
// on the headless back end: a whole job of option P lands in the chosen
// file, appended, and a path that cannot be opened is the printer failure,
// with the loan and its schedule kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/report_tests.h"
#include "tests/support/scratch.h"

namespace {
class PrinterChoice : public ReportsTest {
 protected:
  // From here on the program prints to path, as the terminal back end does
  // with the path the user chose.
  void print_to(const std::filesystem::path& path) {
    port = std::make_unique<FilePrinterPort>(path.string());
    s.backend().print_to(*port);
    s.prepare();
  }

  ScratchDirectory dir;
  std::unique_ptr<FilePrinterPort> port;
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
  for (const auto& path : {dir / "no such directory" / "loan.prn", dir.path()}) {
    print_to(path);
    calculate(SAMPLE_LOAN);
    // The choice and the readiness prompt: the printer is found missing.
    option("p", {key::ENTER, key::ENTER});
    EXPECT_NE(s.dump().find("Device unavailable"), std::string::npos) << path << s.dump();
    EXPECT_NE(s.row(16).find("Press any key to return to the main menu."), std::string::npos);
    // The loan and its schedule are still there for the next option.
    EXPECT_EQ(loan_terms.borrower_names(), "Oskar Brendelmeyer");
    option("q", {});
    EXPECT_EQ(s.row(25, 1, 22), " 36 03/07/95    131.34") << s.dump();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "no such directory"));
}
