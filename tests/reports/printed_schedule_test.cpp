// Option P: the choice of what to print, the confirmation and the set-up,
// and the byte stream the printer receives, compared with whole files.
#include "reports/printed_schedule.h"

#include "reports/reports_state.h"
#include "tests/reports/reports_support.h"

namespace {
const LoanTexts MONTHLY_30{"100000.00", "30", "10", "12", "12"};
const LoanTexts QUARTERLY_30{"100000.00", "30", "10", "4", "4"};
const LoanTexts SEMI_ANNUAL_10{"4000.00", "10", "11.50", "2", "2"};

struct PrintCase {
  const char* name;
  LoanTexts terms;
  const char* first_due;
  std::vector<std::string> keys;  // from the choice on
  const char* expected;
};
PRINTS_AS_ITS_NAME(PrintCase)

const std::vector<PrintCase> PRINT_CASES = {
    // ENTER alone: every installment; the heading quotes the sample loan.
    {"sample_whole", SAMPLE_LOAN, "04-07-1992", {KEY_ENTER, KEY_ENTER, KEY_ENTER},
     "sample_whole.prn"},
    {"range_12_18", SAMPLE_LOAN, "04-07-1992", {"12,18", KEY_ENTER, KEY_ENTER, KEY_ENTER},
     "range_12_18.prn"},
    // Eight pages of 48 installment lines; page 8 holds 337 to 360.
    {"monthly_360", MONTHLY_30, "01-15-1992", {KEY_ENTER, KEY_ENTER, KEY_ENTER},
     "monthly_360.prn"},
    // Two payments a year, one of them in December: no year lines.
    {"semi_annual", SEMI_ANNUAL_10, "06-15-1992", {KEY_ENTER, KEY_ENTER, KEY_ENTER},
     "semi_annual.prn"},
    // Quarterly from March: a page ends after every tenth year line.
    {"quarterly_120", QUARTERLY_30, "03-15-1992", {KEY_ENTER, KEY_ENTER, KEY_ENTER},
     "quarterly_120.prn"},
    // A at the set-up: 132 columns, the body from column 30.
    {"sample_wide", SAMPLE_LOAN, "04-07-1992", {KEY_ENTER, KEY_ENTER, "a", KEY_ENTER},
     "sample_wide.prn"},
    // ESC read after the first line: the page is ejected, with no footer.
    {"esc_first_page", SAMPLE_LOAN, "04-07-1992", {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC},
     "esc_first_page.prn"},
    // The 48th line of page 1 is the job's last: page 2 holds the totals.
    {"first_48", MONTHLY_30, "01-15-1992", {"48", KEY_ENTER, KEY_ENTER, KEY_ENTER},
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
}  // namespace
