// Printing to the file or device the user chose, through the whole program
// on the headless back end: what is printed lands there, appended line by
// line, and a path that cannot be opened is the printer failure shown at the
// first printed line, with the loan kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/schedule.h"
#include "platform/console.h"
#include "terms/loan_terms.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
// A short job as the reports send one: the pitch, lines, a page end.
void print_a_job() {
  printer_text(std::string(1, CONDENSED_OFF));
  printer_line("Mortgage Schedule");
  printer_text(std::string(80, '='));
  printer_line("");
  printer_text("\f");
}

class PrinterChoice : public testing::Test {
 protected:
  // The program with printing sent to path: one job run under its loop
  // with a schedule in place, then the keys.
  void print_job_to(const std::filesystem::path& path, std::initializer_list<std::string> keys) {
    port = std::make_unique<FilePrinterPort>(path.string());
    s.backend().print_to(*port);
    s.prepare();
    loan_terms.borrower_names() = "Kept Borrower";
    schedule.row(1).amount = 131.40;
    schedule.schedule_ready = true;
    s.keys(keys);
    s.run_routine(print_a_job);
  }

  ScratchDirectory dir;
  std::unique_ptr<FilePrinterPort> port;
  Session s;
};

const std::string JOB =
    std::string(1, CONDENSED_OFF) + "Mortgage Schedule\r\n" + std::string(80, '=') + "\r\n\f";
}  // namespace

TEST_F(PrinterChoice, AJobIsAppendedToTheChosenFile) {
  const auto path = dir / "loan.prn";
  std::ofstream(path, std::ios::binary) << "an earlier job\f";
  print_job_to(path, {});
  EXPECT_EQ(file_bytes(path), "an earlier job\f" + JOB);
  EXPECT_TRUE(s.printed().empty());
  EXPECT_EQ(s.outcome().end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row_trimmed(23), "                                Please select >") << s.dump();
}

TEST_F(PrinterChoice, APathThatCannotBeOpenedIsThePrinterFailure) {
  const std::filesystem::path paths[] = {dir / "no such directory" / "loan.prn", dir.path()};
  for (const auto& path : paths) {
    print_job_to(path, {});
    // The failure is shown; a key would go back to the main menu.
    EXPECT_NE(s.dump().find("Device unavailable"), std::string::npos) << path << s.dump();
    EXPECT_NE(s.row(16).find("Press any key to return to the main menu."), std::string::npos);
    EXPECT_EQ(loan_terms.borrower_names(), "Kept Borrower");
    EXPECT_EQ(schedule.row(1).amount, 131.40);
    EXPECT_TRUE(schedule.schedule_ready);
  }
  EXPECT_FALSE(std::filesystem::exists(paths[0].parent_path()));
}
