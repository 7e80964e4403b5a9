// Option P: the choice of what to print, the confirmation and the set-up,
// and the byte stream the printer receives, compared with whole files.
#include "reports/printed_schedule.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "reports/state.h"
#include "shell/screen_helpers.h"
#include "tests/support/report_tests.h"

namespace {
const LoanTexts MONTHLY_30{"100000.00", "30", "10", "12", "12"};
const LoanTexts QUARTERLY_30{"100000.00", "30", "10", "4", "4"};
const LoanTexts SEMI_ANNUAL_10{"4000.00", "10", "11.50", "2", "2"};
const LoanTexts BI_MONTHLY_10{"4000.00", "10", "11.50", "6", "6"};

struct PrintCase {
  const char* name;
  LoanTexts terms;
  const char* first_due;
  std::vector<std::string> keys;  // from the choice on
  const char* expected;
};
PRINTS_AS_ITS_NAME(PrintCase)

// ENTER at the choice, at the printer check and at the set-up.
const std::vector<std::string> PRINT_ALL = {key::ENTER, key::ENTER, key::ENTER};

const std::vector<PrintCase> PRINT_CASES = {
    // ENTER alone: every installment; the heading quotes the sample loan.
    {"sample_whole", SAMPLE_LOAN, "04-07-1992", PRINT_ALL, "sample_whole.prn"},
    {"range_12_18",
     SAMPLE_LOAN,
     "04-07-1992",
     {"12,18", key::ENTER, key::ENTER, key::ENTER},
     "range_12_18.prn"},
    // Eight pages of 48 installment lines; page 8 holds 337 to 360.
    {"monthly_360", MONTHLY_30, "01-15-1992", PRINT_ALL, "monthly_360.prn"},
    // Two payments a year, one of them in December: no year lines.
    {"semi_annual", SEMI_ANNUAL_10, "06-15-1992", PRINT_ALL, "semi_annual.prn"},
    // Quarterly from March: a page ends after every tenth year line.
    {"quarterly_120", QUARTERLY_30, "03-15-1992", PRINT_ALL, "quarterly_120.prn"},
    // Bi-monthly from December: a page ends after every eighth year line,
    // here after 43 installment lines.
    {"bimonthly_december", BI_MONTHLY_10, "12-15-1992", PRINT_ALL, "bimonthly_december.prn"},
    // A at the set-up: 132 columns, the body from column 30.
    {"sample_wide",
     SAMPLE_LOAN,
     "04-07-1992",
     {key::ENTER, key::ENTER, "a", key::ENTER},
     "sample_wide.prn"},
    // ESC read after the first line: the page is ejected, with no footer.
    {"esc_first_page",
     SAMPLE_LOAN,
     "04-07-1992",
     {key::ENTER, key::ENTER, key::ENTER, key::ESC},
     "esc_first_page.prn"},
    // The 48th line of page 1 is the job's last: page 2 holds the totals.
    {"first_48",
     MONTHLY_30,
     "01-15-1992",
     {"48", key::ENTER, key::ENTER, key::ENTER},
     "first_48.prn"},
};

class PrintJob : public ReportsTest, public testing::WithParamInterface<PrintCase> {};

TEST_P(PrintJob, PrinterReceivesTheExpectedFile) {
  const PrintCase& c = GetParam();
  calculate(c.terms, c.first_due);
  const ProgramOutcome out = option("p", c.keys);
  EXPECT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text;
  expect_printed(c.expected);
  // Every job ends in the main menu.
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ") << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintJob, testing::ValuesIn(PRINT_CASES), case_name<PrintCase>);

// R at the main menu: 200 from installment 1, the first cost as computed,
// and the quick-scan left. The sample loan is then repaid at 23 of 36.
const std::vector<std::string> PAY_200 = {"r",        "200",      key::ENTER,
                                          key::ENTER, key::ENTER, key::ENTER};

std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The keys at the main menu, until they run out.
ProgramOutcome from_menu(Session& s, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) s.keys({k});
  return s.run_routine([] { main_menu(); });
}

// Jobs after the sample loan has been changed at the main menu, with the
// keys a user types, P and its answers among them.
struct MenuJobCase {
  const char* name;
  std::vector<std::string> keys;  // from the main menu on
  const char* expected;
};
PRINTS_AS_ITS_NAME(MenuJobCase)

const std::vector<MenuJobCase> MENU_JOB_CASES = {
    // Paid 200 from installment 1, the loan is repaid at 23 of 36: a count
    // of 30 prints up to 23, with the reduced count in the heading.
    {"rework_200_count_30", then(PAY_200, {"p", "30", key::ENTER, key::ENTER, key::ENTER}),
     "rework_200_count_30.prn"},
    // A term of 38 months: 38 payments, and the schedule is not reduced.
    {"term_38_months",
     {"i", key::ENTER, key::ENTER, "38*", key::ENTER, key::END, key::ENTER, key::ENTER, key::ENTER,
      "p", key::ENTER, key::ENTER, key::ENTER},
     "term_38_months.prn"},
    // 3 years and 2 months paid semi-annually: the terms call for 6 payments.
    {"term_3_2_semi_annual",
     {"i", key::ENTER, key::ENTER, "3,2", key::ENTER, key::ENTER, key::ENTER, "e", key::END,
      key::ENTER, key::ENTER, key::ENTER, "p", key::ENTER, key::ENTER, key::ENTER},
     "term_3_2_semi_annual.prn"},
    // 0.001% compounded monthly: .0000833333% a month.
    {"rate_thousandth",
     {"i", key::ENTER, key::ENTER, key::ENTER, "0.001", key::ENTER, "e", key::END, key::ENTER,
      key::ENTER, key::ENTER, "p", key::ENTER, key::ENTER, key::ENTER},
     "rate_thousandth.prn"},
};

class MenuJob : public ReportsTest, public testing::WithParamInterface<MenuJobCase> {};

TEST_P(MenuJob, PrinterReceivesTheExpectedFile) {
  const MenuJobCase& c = GetParam();
  calculate(SAMPLE_LOAN);
  const ProgramOutcome out = from_menu(s, c.keys);
  EXPECT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text;
  EXPECT_EQ(s.backend().keys_left(), 0u);
  expect_printed(c.expected);
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ") << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Jobs, MenuJob, testing::ValuesIn(MENU_JOB_CASES), case_name<MenuJobCase>);

// What a printout's lines add up to, read back from its bytes.
struct PrintedFigures {
  int last_installment = 0;
  double principal = 0;  // over every installment line
};

double money_at(const std::string& line, std::size_t from, std::size_t width) {
  return std::strtod(line.substr(from, width).c_str(), nullptr);
}

// Every installment line pays its cost and its principal, and every year or
// totals line holds the sums of the installment lines since the one before.
PrintedFigures check_printed_sums(const std::string& printed) {
  PrintedFigures job;
  double amount = 0, cost = 0, principal = 0;
  std::size_t from = 0;
  while (from < printed.size()) {
    std::size_t end = printed.find("\r\n", from);
    if (end == std::string::npos) end = printed.size();
    const std::string line = printed.substr(from, end - from);
    from = end + 2;
    if (line.size() < 57) continue;
    // Amount in columns 13 to 22, cost to 32, principal in 46 to 56.
    const double a = money_at(line, 12, 10), c = money_at(line, 23, 9), p = money_at(line, 45, 11);
    const std::string label = line.substr(5, 6);
    if (line[6] == '/' && line[9] == '/') {
      EXPECT_NEAR(a, c + p, 0.005) << line;
      amount += a, cost += c, principal += p;
      job.principal += p;
      job.last_installment = std::atoi(line.substr(0, 3).c_str());
    } else if (label == "TOTALS" || label == "<-----") {
      EXPECT_NEAR(a, amount, 0.005) << line;
      EXPECT_NEAR(c, cost, 0.005) << line;
      EXPECT_NEAR(p, principal, 0.005) << line;
      amount = cost = principal = 0;
    }
  }
  return job;
}

// Repaid early, the loan's printout stops at its final installment: its
// lines repay the 4000 lent, and its totals add up.
TEST_F(ReportsTest, JobAfterAnEarlyPayoffEndsAtTheFinalInstallment) {
  calculate(SAMPLE_LOAN);
  from_menu(s, then(PAY_200, {"p", "30", key::ENTER, key::ENTER, key::ENTER}));
  const PrintedFigures job = check_printed_sums(s.printed());
  EXPECT_EQ(job.last_installment, 23);
  EXPECT_NEAR(job.principal, 4000.0, 0.005);
  // The whole schedule of a quarterly loan, year lines and pages.
  s.prepare();
  calculate(QUARTERLY_30, "03-15-1992");
  option("p", PRINT_ALL);
  EXPECT_EQ(check_printed_sums(s.printed()).last_installment, 120);
}

// ESC read while page 2 prints, after installment 54 (48 lines of 200 polls
// on page 1, six on page 2): the job so far exactly as the whole job has it,
// then the form feed; no footer.
TEST_F(ReportsTest, EscDuringPageTwo) {
  calculate(MONTHLY_30, "01-15-1992");
  s.keys({"p", key::ENTER, key::ENTER, key::ENTER});
  s.backend().press_after_polls(key::ESC, 200 * 53);
  s.run_routine([] { main_menu(); });
  const std::string whole = expected_file("reports/monthly_360.prn");
  const std::size_t line_54 = whole.find("\r\n 54 06/15/96");
  ASSERT_NE(line_54, std::string::npos);
  EXPECT_EQ(s.printed(), whole.substr(0, line_54 + 82) + "\f");
  EXPECT_EQ(std::count(s.printed().begin(), s.printed().end(), '\f'), 2);
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
}

class PrintOption : public ReportsTest {};

TEST_F(PrintOption, ChoiceScreen) {
  calculate(MONTHLY_30, "01-15-1992");
  option("p", {});
  EXPECT_TRUE(block(11,
                    "       --- Option \"P\"........Print the Mortgage on the lineprinter ---\n"
                    "\n"
                    "\n"
                    "                             Lineprinter choices\n"
                    "\n"
                    "           Depress [ESC] to return to the Menu, or\n"
                    "                   press [ENTER] to print all 360 monthly payments.\n"
                    "                   You may type a [NUMBER] of payments to be printed.\n"
                    "                   To print a RANGE (e.g. 12 to 18), type [12,18].\n"
                    "\n"
                    "                                     >\n"));
  EXPECT_TRUE(rows_coloured(11, 11, 'r'));
  EXPECT_EQ(s.colour_at(21, 38), palette::blinking);
  EXPECT_EQ(s.colour_at(14, 30), palette::normal);
}

TEST_F(PrintOption, ConfirmationScreen) {
  calculate(SAMPLE_LOAN);
  option("p", {"24", key::ENTER});
  EXPECT_TRUE(block(14,
                    "               Request to print payments 1 to 24 on lineprinter.\n"
                    "\n"
                    "             Check the Lineprinter and depress [ENTER] when ready >\n"));
  EXPECT_EQ(s.colour_at(16, 67), palette::blinking);
  // Keys other than ENTER are read again.
  option("p", {"24", key::ENTER, "x", key::DOWN, key::ENTER});
  EXPECT_EQ(s.row_trimmed(16), "                 ==> Printer is now set 80 columns per page.");
  EXPECT_EQ(s.printed(), std::string(1, CONDENSED_OFF));
}

// A printer that notes what the screen shows whenever it is sent bytes.
class WatchingPort : public MemoryPrinterPort {
 public:
  explicit WatchingPort(const TextScreen& screen) : screen_(screen) {}
  void send(std::string_view bytes) override {
    MemoryPrinterPort::send(bytes);
    rows = screen_.text(14) + "\n" + screen_.text(16);
  }
  std::string rows;

 private:
  const TextScreen& screen_;
};

TEST_F(PrintOption, MessagesWhilePrinting) {
  calculate(SAMPLE_LOAN);
  WatchingPort port(s.screen());
  printer().attach(port);
  option("p", {"24", key::ENTER, key::ENTER, key::ENTER});
  printer().attach(s.backend().printer_output());
  EXPECT_NE(port.bytes().find(" 24 03/07/94"), std::string::npos);
  EXPECT_EQ(port.rows, "                     Payments 1 to 24 are being printed!" +
                           std::string(24, ' ') + "\n" +
                           "                       Depress [ESC] to abort print job!" +
                           std::string(24, ' '));
}

// Entries that name nothing printable restart the option silently: the
// choice screen again, nothing printed, no bell.
TEST_F(PrintOption, RefusedEntriesAskAgain) {
  calculate(SAMPLE_LOAN);
  // (A second comma is never taken: 5,,9 arrives as 5,9.)
  for (const char* entry : {"0", "-5", "37", "18,12", "0,5", "5,0", ",", "-", "5,"}) {
    option("p", {entry, key::ENTER});
    EXPECT_EQ(s.row(21, 38, 1), ">") << entry << s.dump();
    EXPECT_EQ(s.row_trimmed(14), "                             Lineprinter choices") << entry;
    EXPECT_EQ(s.printed(), "") << entry;
  }
  EXPECT_EQ(s.bells(), 0);
  // The fraction of a typed count prints whole installments up to it.
  option("p", {"2.5", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_NE(s.printed().find("  2 05/07/92"), std::string::npos);
  EXPECT_EQ(s.printed().find("  3 06/07/92"), std::string::npos);
}

std::string centred(const std::string& text) {
  return std::string(static_cast<std::size_t>(centered_column(text) - 1), ' ') + text;
}

struct PrintRefusalCase {
  const char* typed;
  const char* reason;
};

class PrintRefusal : public ReportsTest {
 protected:
  // A refused entry is asked again with its reason on row 23 below the
  // prompt, white on red, and the rest of the choice screen as ever; the
  // next key gives the row back blank. Still no bell.
  void expect_reasons(std::initializer_list<PrintRefusalCase> cases) {
    option("p", {});
    std::vector<std::string> plain;
    for (int r = 1; r <= 25; ++r) plain.push_back(s.row(r));
    const int bells = s.bells();
    for (const PrintRefusalCase& c : cases) {
      option("p", {c.typed, key::ENTER});
      const std::string note = std::string(" ") + c.reason + " ";
      const std::size_t before = static_cast<std::size_t>(centered_column(note) - 1);
      const std::size_t after = 80 - before - note.size();
      EXPECT_EQ(s.row(23), std::string(before, ' ') + note + std::string(after, ' '))
          << c.typed << "\n"
          << s.dump();
      EXPECT_TRUE(screen_colours_are(
          s.screen(), 23,
          std::string(before, 'n') + std::string(note.size(), 'r') + std::string(after, 'n')))
          << c.typed;
      for (int r = 1; r <= 25; ++r) {
        if (r == 23) continue;
        EXPECT_EQ(s.row(r), plain[static_cast<std::size_t>(r - 1)]) << c.typed << r;
      }
      option("p", {c.typed, key::ENTER, "1"});
      EXPECT_EQ(s.row_trimmed(23), "") << c.typed;
    }
    EXPECT_EQ(s.bells(), bells);
    EXPECT_EQ(s.printed(), "");
  }
};

TEST_F(PrintRefusal, EachRefusedEntrySaysWhy) {
  calculate(SAMPLE_LOAN);
  expect_reasons({
      {"0", "0 names no payments. Type 1 to 36, or a range such as 12,18."},
      {"-5", "-5 names no payments. Type 1 to 36, or a range such as 12,18."},
      {"0.4", "0.4 names no whole payment. Type 1 to 36, or a range such as 12,18."},
      {"37", "37 runs past payment 36. Type 1 to 36, or a range such as 12,18."},
      {"24,12", "24,12 runs backwards. Type 1 to 36, or a range such as 12,18."},
      {"0,5", "0,5 starts before payment 1. Type 1 to 36, or a range such as 12,18."},
      {"5,0", "5,0 names no last payment. Type 1 to 36, or a range such as 12,18."},
      {"5,40", "5,40 runs past payment 36. Type 1 to 36, or a range such as 12,18."},
  });
  // Repaid early at 23: a range that starts after it.
  from_menu(s, PAY_200);
  expect_reasons(
      {{"24,30", "24,30 starts after the loan is repaid at 23. Start at 23 or before."}});
}

// Terms beyond the table: the schedule holds 600.
TEST_F(PrintRefusal, NamesTheSchedulesSixHundredRows) {
  calculate({"4000.00", "30", "11.50", "2", "52"});
  expect_reasons({
      {"700", "700 runs past payment 600. Type 1 to 600, or a range such as 12,18."},
      {"590,601", "590,601 runs past payment 600. Type 1 to 600, or a range such as 12,18."},
  });
}

// Repaid early at 23 of 36, the loan prints whole installments up to 23 at
// most; the confirmation names them. A count above the 36 the terms call
// for, one that names no whole installment, or a range that starts after
// the final installment asks again.
TEST_F(PrintOption, NothingPastTheFinalInstallment) {
  struct Choice {
    const char* typed;
    const char* confirmed;  // nullptr: the choice again
  };
  const Choice choices[] = {
      {"30", "1 to 23"},   {"36", "1 to 23"},     {"23", "1 to 23"},     {"22", "1 to 22"},
      {"2.5", "1 to 2"},   {"20,30", "20 to 23"}, {"23,36", "23 to 23"}, {"2,5.9", "2 to 5"},
      {"2.6,9", "3 to 9"}, {"24,30", nullptr},    {"37", nullptr},       {"0.4", nullptr},
      {"30,36", nullptr},
  };
  calculate(SAMPLE_LOAN);
  from_menu(s, PAY_200);
  ASSERT_EQ(schedule.final_installment(36), 23);
  for (const Choice& c : choices) {
    option("p", {c.typed, key::ENTER});
    if (c.confirmed == nullptr) {
      EXPECT_EQ(s.row_trimmed(14), centred("Lineprinter choices")) << c.typed;
    } else {
      EXPECT_EQ(s.row_trimmed(14), centred("Request to print payments " + std::string(c.confirmed) +
                                           " on lineprinter."))
          << c.typed;
    }
  }
  EXPECT_EQ(s.printed(), "");
  EXPECT_EQ(s.bells(), 0);
  // The range as confirmed is the range printed.
  option("p", {"20,30", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_NE(s.printed().find(" 23 02/07/94"), std::string::npos);
  EXPECT_EQ(s.printed().find(" 24 03/07/94"), std::string::npos);
}

TEST_F(PrintOption, EscBeforePrintingPrintsNothing) {
  calculate(SAMPLE_LOAN);
  const std::vector<std::vector<std::string>> ways = {
      {key::ESC}, {key::ENTER, key::ESC}, {key::ENTER, key::ENTER, key::ESC}};
  for (const auto& keys : ways) {
    option("p", keys);
    EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
  }
  // Only the set-up's first showing has sent anything: the 80-column pitch.
  EXPECT_EQ(s.printed(), std::string(1, CONDENSED_OFF));
}

// The printer set-up: 18 at its first showing, then 15 and 18 for each A,
// the messages redrawn with the current width each time.
TEST_F(PrintOption, PrinterSetUpTogglesTheWidth) {
  calculate(SAMPLE_LOAN);
  option("p", {key::ENTER, key::ENTER});
  EXPECT_TRUE(block(16,
                    "                 ==> Printer is now set 80 columns per page.\n"
                    "\n"
                    "           Type [A] for alternate (132), or depress [ENTER] if OK.\n"
                    "\n"
                    "                                     >\n"));
  option("p", {key::ENTER, key::ENTER, "a"});
  EXPECT_TRUE(block(16,
                    "                 ==> Printer is now set 132 columns per page.\n"
                    "\n"
                    "            Type [A] for alternate (80), or depress [ENTER] if OK.\n"));
  EXPECT_EQ(reports.printer_width, "132");
  option("p", {key::ENTER, key::ENTER, "A"});
  EXPECT_EQ(s.row_trimmed(16), "                 ==> Printer is now set 80 columns per page.");
  EXPECT_EQ(s.printed(), (std::string{CONDENSED_OFF, CONDENSED_ON, CONDENSED_OFF}));
  EXPECT_EQ(printer().width(), 80);
}

// A schedule reduced below its nominal count says so in line 4.
TEST_F(PrintOption, HeadingNotesAReducedCount) {
  calculate(SAMPLE_LOAN, "04-07-1992", {"13", key::ENTER, key::ENTER});
  option("p", {key::ENTER, key::ENTER, key::ENTER});
  EXPECT_NE(s.printed().find("Terms : 36 monthly payments of $131.4 (OPTIONALLY REDUCED to 13 "
                             "payments).\r\n"),
            std::string::npos);
}

// A printer that cannot be opened stops the job before its first line: the
// failure's text, then the main menu with the loan and the schedule whole.
TEST_F(PrintOption, PrinterFaults) {
  struct Fault {
    std::size_t after;
    const char* text;
    std::vector<std::string> keys;  // at the choice, the confirmation and the set-up
  };
  const Fault faults[] = {
      // Checked when the user says the printer is ready: nothing is sent.
      {0, "Device unavailable", {key::ENTER, key::ENTER}},
      // A write that fails part-way through the job.
      {600, "Out of paper", {key::ENTER, key::ENTER, key::ENTER}},
  };
  for (const Fault& f : faults) {
    s.prepare();
    calculate(SAMPLE_LOAN);
    const Installment last = schedule.row(36);
    s.backend().printer_output().fail_after(f.after, f.text);
    const ProgramOutcome out = option("p", f.keys);
    EXPECT_EQ(out.end, ProgramEnd::input_closed);
    EXPECT_EQ(s.row_trimmed(14),
              std::string(static_cast<std::size_t>(centered_column(f.text) - 1), ' ') + f.text)
        << s.dump();
    EXPECT_EQ(s.row_trimmed(16), "                   Press any key to return to the main menu.");
    EXPECT_LE(s.printed().size(), f.after);
    // Any key at the failure, and the menu is back with everything as it was.
    std::vector<std::string> keys = f.keys;
    keys.push_back("z");
    option("p", keys);
    EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ") << s.dump();
    EXPECT_TRUE(schedule.schedule_ready);
    EXPECT_EQ(schedule.row(36).amount, last.amount);
    EXPECT_EQ(loan_terms.payment_count, 36);
    EXPECT_EQ(s.backend().keys_left(), 0u);
  }
}

// New terms may derive a count beyond the schedule's 600 rows (here 1560
// weekly payments): what lies past the table cannot be asked for.
TEST_F(PrintOption, NothingPastTheTable) {
  calculate(SAMPLE_LOAN);
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560);
  const ProgramOutcome out = option("p", {"700", key::ENTER});
  EXPECT_EQ(out.end, ProgramEnd::input_closed) << out.failure_text;
  EXPECT_EQ(s.row_trimmed(14), "                             Lineprinter choices");
  EXPECT_EQ(s.printed(), "");
}

// Once the width is chosen the set-up sends nothing: a printer that cannot
// be opened is still found before the set-up and the first line.
TEST_F(PrintOption, PrinterCheckedBeforeTheSetUp) {
  calculate(SAMPLE_LOAN);
  option("p", {"1", key::ENTER, key::ENTER, key::ENTER});
  const std::string first_job = s.printed();
  s.backend().printer_output().fail_after(first_job.size(), "Device unavailable");
  option("p", {key::ENTER, key::ENTER});
  EXPECT_NE(s.row(14).find("Device unavailable"), std::string::npos) << s.dump();
  EXPECT_EQ(s.printed(), first_job);
}
}  // namespace
