// Option F's R: the report of the loan held written to a file, the name
// typed or, with ENTER alone, the loan file's with .html (kestram8.html
// without one); where it went said at the menu, and every refusal with its
// reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/schedule.h"
#include "engine/state.h"
#include "files/exports.h"
#include "files/loan_file.h"
#include "files/open_loan_file.h"
#include "platform/console.h"
#include "tests/support/loan_files.h"
#include "tests/support/option_screens.h"
#include "tests/support/scratch.h"
#include "tests/support/session.h"

namespace {
using ReportScreen = LoanFileFixture;

// The report --report writes of the loan file at |path| today.
std::string exported_report(const std::filesystem::path& path) {
  Loan loan;
  const LoanFileRead ready = ready_loan(loan, read_loan_file(path.string(), loan));
  EXPECT_TRUE(ready.loan.has_value()) << ready.reason;
  if (!ready.loan) return {};
  Output out;
  EXPECT_EQ(export_loan(out, {ExportKind::report}, loan, *ready.loan, system_date()), "");
  return std::string(out.written());
}
}  // namespace

// Without a schedule R is refused as the menu refuses an option.
TEST_F(ReportScreen, IsRefusedWithoutASchedule) {
  Session s;
  s.keys({key::ENTER, "f", "r"}).run();
  EXPECT_EQ(text_on(s, 14), "Selection \"R\" (REPORT) is invalid!") << s.dump();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The loan kept in house.json, ENTER alone: house.html, the report the
// command line writes of the file, and the menu says where it went.
TEST_F(ReportScreen, WritesTheLoanFilesNameWithHtmlOnEnterAlone) {
  const auto loan = dir / "house.json";
  std::ofstream(loan) << GOOD;
  ASSERT_EQ(open_loan(loan.string()).reason, "");
  Session s;
  s.keys({key::ENTER}).run();
  from_menu(s, {"f", "r"});
  EXPECT_TRUE(text_on(s, 16).ends_with("house.html, [ESC] to return to the menu.")) << s.dump();
  from_menu(s, {"f", "r", key::ENTER});
  const auto report = dir / "house.html";
  ASSERT_TRUE(std::filesystem::exists(report)) << s.dump();
  EXPECT_EQ(file_bytes(report), exported_report(loan));
  EXPECT_EQ(text_on(s, 22), "The report is written to " + report.string() + ".") << s.dump();
  // The loan file is as it was.
  EXPECT_EQ(file_bytes(loan), GOOD);
}

// Without a loan file, ENTER alone writes kestram8.html in the working
// directory; a name typed is taken as typed.
TEST_F(ReportScreen, WritesKestram8HtmlOrTheNameTyped) {
  const InDirectory here(dir.path());
  Session s;
  with_keys(s, CALCULATED).run();
  from_menu(s, {"f", "r", key::ENTER});
  const auto report = dir / "kestram8.html";
  ASSERT_TRUE(std::filesystem::exists(report)) << s.dump();
  EXPECT_TRUE(file_bytes(report).starts_with("<!DOCTYPE html>"));
  EXPECT_NE(file_bytes(report).find("<td>36</td>"), std::string::npos);
  from_menu(s, {"f", "r", "other.html", key::ENTER});
  EXPECT_EQ(file_bytes(dir / "other.html"), file_bytes(report)) << s.dump();
}

// Refused with the reason below the prompt, and asked again: the loan file
// itself, a folder that is not there, a folder that may not be written; a
// file that exists is replaced only after Y.
TEST_F(ReportScreen, RefusesWithTheReasonAndReplacesOnlyWhenTold) {
  const auto loan = dir / "house.json";
  std::ofstream(loan) << GOOD;
  ASSERT_EQ(open_loan(loan.string()).reason, "");
  const auto closed = dir / "closed";
  std::filesystem::create_directory(closed);
  chmod(closed.c_str(), 0555);
  Session s;
  s.keys({key::ENTER}).run();
  const struct {
    std::filesystem::path path;
    std::string reason;
  } refusals[] = {
      {loan, "the mortgage is kept in it: type another name"},
      {dir / "missing" / "report.html", "No such file or directory"},
      {closed / "report.html", "Permission denied"},
  };
  int bells = 0;
  for (const auto& r : refusals) {
    // root may write where the mode says no one may.
    if (geteuid() == 0 && r.path.parent_path() == closed) continue;
    from_menu(s, {"f", "r", r.path.string(), key::ENTER});
    EXPECT_EQ(reason_on(s, 20), r.path.string() + ": " + r.reason) << s.dump();
    EXPECT_EQ(s.bells(), ++bells);
    EXPECT_EQ(screen().cursor_row(), 18);
  }
  EXPECT_EQ(file_bytes(loan), GOOD);

  const auto old = dir / "old.html";
  std::ofstream(old) << "old";
  Session asked;
  asked.keys({key::ENTER}).run();
  from_menu(asked, {"f", "r", old.string(), key::ENTER});
  EXPECT_EQ(text_on(asked, 22), old.string() + " exists: replace it? Y/N >") << asked.dump();
  from_menu(asked, {"f", "r", old.string(), key::ENTER, "n"});
  EXPECT_EQ(file_bytes(old), "old");
  from_menu(asked, {"f", "r", old.string(), key::ENTER, "y"});
  EXPECT_EQ(file_bytes(old), exported_report(loan));
  chmod(closed.c_str(), 0755);
}

// A loan that no file keeps, with a new rate from installment 13: the
// report marks it on the chart and in the schedule, and its summary sets
// the loan beside the plain schedule with the rate's line.
TEST_F(ReportScreen, HoldsTheRateChangesOfALoanWithoutAFile) {
  const InDirectory here(dir.path());
  Session s;
  with_keys(s, CALCULATED).run();
  from_menu(s, {"f", "v", "13", key::ENTER, "9.25", key::ENTER, key::ENTER, key::ENTER});
  from_menu(s, {"f", "r", key::ENTER});
  const std::string report = file_bytes(dir / "kestram8.html");
  ASSERT_FALSE(report.empty()) << s.dump();
  const std::string payment = grouped_amount_text(shown_amount(schedule.row(13).amount));
  const std::string mark = "From installment 13: 9.25% (recast), payments of " + payment;
  EXPECT_NE(report.find("<g id=\"marks\" fill=\"#c0392b\">"), std::string::npos);
  EXPECT_NE(report.find(">" + mark + "</text>"), std::string::npos) << mark;
  EXPECT_NE(report.find("<tr class=\"change\"><td>13</td>"), std::string::npos);
  EXPECT_NE(report.find("<th scope=\"row\">Rate change</th><td class=\"words\" colspan=\"3\">from "
                        "installment 13"),
            std::string::npos);
}
