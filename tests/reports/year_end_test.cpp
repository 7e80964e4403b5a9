// Option S: one line per calendar year, on the screen in screenfuls of
// twelve or on the printer as a single page.
#include "reports/year_end.h"

#include "reports/state.h"
#include "shell/screen_helpers.h"
#include "tests/support/report_tests.h"

namespace {
const LoanTexts MONTHLY_30{"100000.00", "30", "10", "12", "12"};
// The wait message's ten blanks either side, or the closing one: the same row.
const std::string SUMMARIES = "                       Payment/Cost/Principal Summaries\n";
const std::string WAIT = "                       Depress [ESC/ENTER] to continue.\n";

class YearEnd : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    calculate(MONTHLY_30, "03-15-1992");
  }
};

TEST_F(YearEnd, ChoiceScreen) {
  option("s", {});
  EXPECT_TRUE(block(11,
                    "          --- Option \"S\"........Display/Print Year-End Summaries ---\n"
                    "\n"
                    "\n"
                    "              Press [P] for Lineprinter or [D] for Display output\n"
                    "\n"
                    "                  Press [ESC] to return to Main Options menu  >\n"));
  EXPECT_EQ(s.colour_at(16, 63), palette::blinking);
  EXPECT_EQ(s.colour_at(16, 61), palette::normal);
  // ENTER and other keys are read again; nothing is redrawn.
  const std::string before = s.dump();
  option("s", {key::ENTER, "x", key::HOME});
  EXPECT_EQ(s.dump(), before);
}

// A 30-year monthly loan from March 1992: 31 year lines, a wait after the
// twelfth and the twenty-fourth, the closing message after the last.
TEST_F(YearEnd, OnTheScreen) {
  option("s", {"d"});
  EXPECT_EQ(reports.report_target, "D");
  EXPECT_EQ(s.row_trimmed(11),
            "  Year-end     Payment      Cost------>Total   Principal------>Total   100000.00");
  EXPECT_EQ(s.row(12),
            "   112/ 92     8775.70   8316.36     8316.36      459.34      459.34    99540.66");
  EXPECT_EQ(s.row(13, 1, 22), "   212/ 93    10530.84");
  EXPECT_EQ(s.row(23, 1, 11), "  1212/ 03 ");
  EXPECT_TRUE(block(24, SUMMARIES + WAIT));
  for (int r = 12; r <= 23; ++r) EXPECT_EQ(s.colour_at(r, 40), palette::schedule_row) << r;
  EXPECT_TRUE(rows_coloured(24, 24, 'c'));

  option("s", {"d", key::ENTER});
  EXPECT_EQ(s.row(12, 1, 11), "  1312/ 04 ");
  EXPECT_EQ(s.row(23, 1, 11), "  2412/ 15 ");
  EXPECT_TRUE(block(24, SUMMARIES + WAIT));

  option("s", {"d", key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(12, 1, 11), "  2512/ 16 ");
  EXPECT_EQ(s.row(17, 1, 11), "  3012/ 21 ");
  // The last line: the installments of 2022, nothing owed after them, and
  // the whole loan repaid to date.
  EXPECT_EQ(s.row(18),
            "  3102/ 22     1759.23     21.77   215929.29     1737.46   100000.00        0.00");
  EXPECT_TRUE(block(19, "\n\n\n\n\n" + SUMMARIES + WAIT));
  for (int r = 19; r <= 25; ++r) EXPECT_EQ(s.colour_at(r, 40), palette::totals_bar) << r;
  // ENTER at the last wait: the menu.
  option("s", {"d", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
  EXPECT_EQ(s.printed(), "");
}

TEST_F(YearEnd, EscAtAWait) {
  option("s", {"d", key::ESC});
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
}

// On the printer: the set-up first, then a single page, the lines also
// shown on the screen without waits.
TEST_F(YearEnd, OnThePrinter) {
  option("s", {"p"});
  EXPECT_EQ(s.row_trimmed(16), "                 ==> Printer is now set 80 columns per page.");
  s.backend().printer_output().clear();
  option("s", {"p", key::ENTER});
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
  // Every year line fits the 80 columns on a line of its own.
  expect_printed("year_end_80.prn");
  std::size_t start = 0;
  for (std::size_t end; (end = s.printed().find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    EXPECT_LE(end - start, 80u) << s.printed().substr(start, end - start);
  }
  s.backend().printer_output().clear();
  option("s", {"p", "a", key::ENTER});
  expect_printed("year_end_132.prn");
}

struct FooterCase {
  const char* name;
  std::vector<std::string> prompts;  // of the calculation run
  const char* first_due;
  int footer_line;
};
PRINTS_AS_ITS_NAME(FooterCase)

// In 132-column mode the footer stands on line 64 when the last year line
// is written after the pass over the installments, on line 63 when it is
// written within it (the row after the final installment is a later year).
TEST_F(YearEnd, FooterPlacementInWideMode) {
  const FooterCase cases[] = {
      {"last_line_after_the_pass", {key::ENTER, key::ENTER}, "03-15-1992", 64},
      // 34 of 360 installments after a whole run: the 34th is December 1994
      // and row 35 still holds January 1995.
      {"last_line_within_the_pass", {"34", key::ENTER, key::ENTER}, "03-15-1992", 63},
  };
  for (const FooterCase& c : cases) {
    s.prepare();
    calculate(MONTHLY_30, c.first_due);
    calculate(MONTHLY_30, c.first_due, c.prompts);
    s.backend().printer_output().clear();
    option("s", {"p", "a", key::ENTER});
    const std::string& out = s.printed();
    const std::size_t footer = out.find("Printed on ");
    ASSERT_NE(footer, std::string::npos) << c.name;
    // Printed lines before the footer's: count the line ends.
    const auto line = 1 + std::count(out.begin(), out.begin() + static_cast<long>(footer), '\n');
    EXPECT_EQ(line, c.footer_line) << c.name;
  }
}

// An interest-free loan has no cost in its last year: that year still gets
// its line, down to nothing owed.
TEST_F(YearEnd, InterestFreeLoanKeepsItsLastYear) {
  calculate({"3600.00", "3", "0", "12", "12"}, "03-15-1992");
  option("s", {"d"});
  EXPECT_TRUE(
      block(12,
            "   112/ 92     1000.00      0.00        0.00     1000.00     1000.00     2600.00\n"
            "   212/ 93     1200.00      0.00        0.00     1200.00     2200.00     1400.00\n"
            "   312/ 94     1200.00      0.00        0.00     1200.00     3400.00      200.00\n"
            "   402/ 95      200.00      0.00        0.00      200.00     3600.00        0.00\n"))
      << s.dump();
}

TEST_F(YearEnd, PrinterFaultBeforeTheReport) {
  s.backend().printer_output().fail_after(0, "Device unavailable");
  option("s", {"p"});
  EXPECT_EQ(s.row_trimmed(14),
            std::string(static_cast<std::size_t>(centered_column("Device unavailable") - 1), ' ') +
                "Device unavailable");
  EXPECT_EQ(s.printed(), "");
  option("s", {"p", "z"});
  EXPECT_EQ(s.row(11, 8, 17), "--- Main Options ");
  EXPECT_TRUE(schedule.schedule_ready);
}

// The rows below the last line down to row 23, blank in the closing colour,
// then the closing message and the wait.
std::string closing_rows(int last_line_row) {
  return std::string(static_cast<std::size_t>(24 - last_line_row), '\n') + SUMMARIES + WAIT;
}

// A ten-year monthly loan dated 2095: its years run past 2100, and each
// label keeps the last two digits of its year.
class PastTwentyOneHundred : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    loan_terms.loan_date() = "02-15-2095";
    calculate({"100000.00", "10", "10", "12", "12"}, "03-15-2095");
  }
};

TEST_F(PastTwentyOneHundred, OnTheScreen) {
  option("s", {"d"});
  EXPECT_TRUE(screen_block_is(s.screen(), 11,
                              R"(
  Year-end     Payment      Cost------>Total   Principal------>Total   100000.00
   112/ 95    13215.10   8146.14     8146.14     5068.96     5068.96    94931.04
   212/ 96    15858.12   9193.11    17339.25     6665.01    11733.97    88266.03
   312/ 97    15858.12   8495.21    25834.46     7362.91    19096.88    80903.12
   412/ 98    15858.12   7724.21    33558.67     8133.91    27230.79    72769.21
   512/ 99    15858.12   6872.46    40431.13     8985.66    36216.45    63783.55
   612/ 00    15858.12   5931.58    46362.71     9926.54    46142.99    53857.01
   712/ 01    15858.12   4892.11    51254.82    10966.01    57109.00    42891.00
   812/ 02    15858.12   3743.84    54998.66    12114.28    69223.28    30776.72
   912/ 03    15858.12   2475.32    57473.98    13382.80    82606.08    17393.92
  1012/ 04    15858.12   1073.97    58547.95    14784.15    97390.23     2609.77
  1102/ 05     2642.44     32.67    58580.62     2609.77   100000.00        0.00)" +
                                  closing_rows(22)))
      << s.dump();
  EXPECT_TRUE(rows_coloured(11, 11, 'n'));
  EXPECT_TRUE(rows_coloured(12, 22, 'g'));
  EXPECT_TRUE(rows_coloured(23, 25, 'c'));
}

// On paper the lines keep their width too: at 80 columns each stays on a
// line of its own, at 132 it stands in columns 30 to 110.
TEST_F(PastTwentyOneHundred, OnThePrinter) {
  s.backend().printer_output().clear();
  option("s", {"p", key::ENTER});
  expect_printed("year_end_2100_80.prn");
  s.backend().printer_output().clear();
  option("s", {"p", "a", key::ENTER});
  expect_printed("year_end_2100_132.prn");
}

// The largest amount at 15% paid yearly, cut to three installments: every
// year's cost is too wide for its field, and each line is cut at column 80
// instead of running on to the row below.
TEST_F(YearEnd, LinesWiderThanTheScreenAreCutAtColumnEighty) {
  calculate({"9999999.99", "25", "15", "1", "1"}, "04-07-1992", {"3", key::ENTER, key::ENTER});
  option("s", {"d"});
  EXPECT_TRUE(screen_block_is(s.screen(), 11,
                              R"(
  Year-end     Payment      Cost------>Total   Principal------>Total  9999999.99
   104/ 92  1546994.02 %1500000.56  1500000.56    46993.46    46993.46  9953006.
   204/ 93  1546994.02 %1492951.54  2992952.10    54042.48   101035.94  9898964.
   304/ 94 11383809.21 %1484845.16  4477797.26  9898964.05  9999999.99        0.)" +
                                  closing_rows(14)))
      << s.dump();
  EXPECT_TRUE(rows_coloured(12, 14, 'g'));
  EXPECT_TRUE(rows_coloured(15, 25, 'c'));
}
}  // namespace
