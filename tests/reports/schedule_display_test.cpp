// Option D: the schedule on the screen, page by page, with page totals or
// December (year) totals, and the navigation keys.
#include "reports/schedule_display.h"

#include "engine/state.h"
#include "reports/state.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "tests/support/report_tests.h"

namespace {
const std::string HEADING = "Instal./Date   Payment      Cost------>Total   Principal------>Total ";
const std::string NAVIGATION =
    " --- Navigate with [PgUp] [PgDn] [Home] [End] & [Enter] or [ESC] to Menu ---\n";

const LoanTexts FIVE_ANNUAL{"4000.00", "5", "11.50", "2", "1"};
const LoanTexts MONTHLY_3{"4000.00", "3", "11.50", "2", "12"};
const LoanTexts QUARTERLY_5{"4000.00", "5", "11.50", "2", "4"};
const LoanTexts ANNUAL_3{"4000.00", "3", "11.50", "2", "1"};
const LoanTexts BIWEEKLY_3{"4000.00", "3", "11.50", "2", "26"};

class DisplayTest : public ReportsTest {
 protected:
  // The bar's label and its three sums, as the bar on row r shows them.
  std::string bar(int r) const { return s.row_trimmed(r); }
};

TEST_F(DisplayTest, PromptForTheKindOfSummaries) {
  calculate(MONTHLY_3);
  option("d", {});
  EXPECT_TRUE(block(11,
                    "              --- Option \"D\"............Display the Mortgage ---\n"
                    "\n"
                    "\n"
                    "           Depress [ENTER] to display with 12 payments' summaries.\n"
                    "\n"
                    "                 Deprss [D] to display Decembers' summaries.\n"
                    "\n"
                    "                                     >\n"));
  EXPECT_TRUE(rows_coloured(11, 11, 'r'));
  EXPECT_TRUE(screen_colours_are(s.screen(), 18, std::string(37, 'n') + "bbbn"));
  // Other keys are read again where the prompt stands, without redrawing.
  const std::string before = s.dump();
  option("d", {"x", "7", key::UP});
  EXPECT_EQ(s.dump(), before);
  EXPECT_EQ(reports.summary_mode, "");
}

TEST_F(DisplayTest, FiveInstallmentsOnOnePage) {
  calculate(FIVE_ANNUAL);
  option("d", {key::ENTER});
  EXPECT_EQ(reports.summary_mode, "E");
  EXPECT_TRUE(block(
      11, HEADING + "    4000.00\n" +
              "  1 04/07/92   1104.99    473.23      473.23      631.76      631.76     3368.24\n"
              "  2 04/07/93   1104.99    398.48      871.71      706.51     1338.27     2661.73\n"
              "  3 04/07/94   1104.99    314.90     1186.61      790.09     2128.36     1871.64\n"
              "  4 04/07/95   1104.99    221.43     1408.04      883.56     3011.92      988.08\n"
              "  5 04/07/96   1104.98    116.90     1524.94      988.08     4000.00        0.00\n"
              " Page Totals   5524.94   1524.94                 4000.00\n"
              "\n\n\n\n\n\n\n" +
              NAVIGATION));
  EXPECT_TRUE(rows_coloured(11, 11, 'n'));
  EXPECT_TRUE(rows_coloured(12, 16, 'g'));
  EXPECT_TRUE(rows_coloured(17, 24, 'c'));
  EXPECT_TRUE(rows_coloured(25, 25, 'r'));

  // The page at the last installment: ENTER, PgDn and Down ring the bell;
  // End and PgUp both show the page from installment 1 again.
  const std::string page = s.dump();
  for (const std::string& key : {key::ENTER, key::PGDN, key::DOWN, key::END, key::PGUP, key::UP}) {
    const int bells = s.bells();
    option("d", {key::ENTER, key});
    EXPECT_EQ(s.dump(), page) << s.dump();
    const bool refused = key == key::ENTER || key == key::PGDN || key == key::DOWN;
    EXPECT_EQ(s.bells() - bells, refused ? 1 : 0);
  }
}

TEST_F(DisplayTest, FiveInstallmentsInDecemberSummaries) {
  calculate(FIVE_ANNUAL);
  option("d", {"d"});
  EXPECT_EQ(reports.summary_mode, "D");
  // The last installment closes the display with its own year's label.
  EXPECT_EQ(bar(17), " 1996 Totals   5524.94   1524.94                 4000.00");
  option("d", {"d", key::ENTER});
  EXPECT_EQ(s.bells(), 1);
}

// Three full pages, each bar on row 24 with the sums of its own page.
TEST_F(DisplayTest, ThirtySixInstallmentsInTwelvePaymentSummaries) {
  calculate(MONTHLY_3);
  const std::string bars[] = {
      " Page Totals   1576.80    389.46                 1187.34",
      " Page Totals   1576.80    248.98                 1327.82",
      " Page Totals   1576.74     91.90                 1484.84",
  };
  const std::string first_rows[] = {"  1 04/07/92", " 13 04/07/93", " 25 04/07/94"};
  const std::vector<std::string> keys[] = {
      {key::ENTER}, {key::ENTER, key::ENTER}, {key::ENTER, key::PGDN, key::DOWN}};
  for (int page = 0; page < 3; ++page) {
    option("d", keys[page]);
    EXPECT_EQ(s.row(12, 1, 12), first_rows[page]) << page;
    EXPECT_EQ(bar(24), bars[page]) << page;
    EXPECT_TRUE(rows_coloured(12, 23, 'g'));
    EXPECT_TRUE(rows_coloured(24, 24, 'c'));
  }
}

// December summaries of a monthly schedule from March: the first page ends
// with the year bar of 1992 on row 22, the next holds January to December.
TEST_F(DisplayTest, DecemberSummariesFromMarch) {
  calculate(MONTHLY_3, "03-15-1992");
  option("d", {"d"});
  EXPECT_EQ(s.row(12, 1, 12), "  1 03/15/92");
  EXPECT_EQ(s.row(21, 1, 12), " 10 12/15/92");
  EXPECT_EQ(bar(22), " 1992 Totals   1314.00    333.88                  980.12");
  EXPECT_TRUE(block(23, "\n\n"));
  EXPECT_TRUE(rows_coloured(12, 21, 'g'));
  EXPECT_TRUE(rows_coloured(22, 24, 'c'));
  option("d", {"d", key::ENTER});
  EXPECT_EQ(s.row(11, 70, 11), "    3019.88");
  EXPECT_EQ(s.row(12, 1, 12), " 11 01/15/93");
  EXPECT_EQ(s.row(23, 1, 12), " 22 12/15/93");
  EXPECT_EQ(bar(24), " 1993 Totals   1576.80    273.50                 1303.30");
}

struct DecemberCase {
  const char* name;
  LoanTexts terms;
  const char* first_due;
  std::vector<std::string> keys;  // after the choice of December summaries
  int bar_row;
  std::string bar;
};
PRINTS_AS_ITS_NAME(DecemberCase)

// Sums in the bars below checked by hand from the rows: a year bar carries
// every installment since the bar before it.
const std::vector<DecemberCase> DECEMBER_CASES = {
    // Quarterly in March, June, September and December: a page per year.
    {"quarterly_first_year",
     QUARTERLY_5,
     "03-15-1992",
     {},
     16,
     " 1992 Totals   1059.08    427.33                  631.75"},
    {"quarterly_second_year",
     QUARTERLY_5,
     "03-15-1992",
     {key::ENTER},
     16,
     " 1993 Totals   1059.08    352.58                  706.50"},
    // Quarterly without December installments: pages of twelve, and the
    // last bar carries everything shown since the display started.
    {"no_december_page",
     QUARTERLY_5,
     "02-15-1992",
     {},
     24,
     " Page Totals   3177.24   1048.93                 2128.31"},
    {"no_december_last",
     QUARTERLY_5,
     "02-15-1992",
     {key::ENTER},
     20,
     " 1996 Totals   5295.49   1295.49                 4000.00"},
    // Annual in December: one installment and its year bar on every page.
    {"annual_december",
     ANNUAL_3,
     "12-15-1992",
     {key::ENTER},
     13,
     " 1993 Totals   1660.55    332.76                 1327.79"},
};

class DecemberSummaries : public DisplayTest, public testing::WithParamInterface<DecemberCase> {};

TEST_P(DecemberSummaries, BarClosesTheYear) {
  const DecemberCase& c = GetParam();
  calculate(c.terms, c.first_due);
  std::vector<std::string> keys{"d"};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  option("d", keys);
  EXPECT_EQ(bar(c.bar_row), c.bar) << s.dump();
  EXPECT_TRUE(rows_coloured(c.bar_row, 24, 'c'));
}

INSTANTIATE_TEST_SUITE_P(Schedules, DecemberSummaries, testing::ValuesIn(DECEMBER_CASES),
                         case_name<DecemberCase>);

// 26 payments a year from January 1992: twelve-installment pages within the
// year carry their page's sums; the page that ends on the December
// installment followed by another shows the year so far under the page
// label, and the last December installment the whole year's bar.
TEST_F(DisplayTest, DecemberSummariesWithTwentySixPaymentsAYear) {
  calculate(BIWEEKLY_3, "01-19-1992");
  option("d", {"d"});
  EXPECT_EQ(bar(24), " Page Totals    726.84    195.93                  530.91");
  option("d", {"d", key::ENTER});
  EXPECT_EQ(s.row(23, 1, 12), " 24 12/06/92");
  EXPECT_EQ(bar(24), " Page Totals   1453.68    363.51                 1090.17");
  option("d", {"d", key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(12, 1, 12), " 25 12/20/92");
  EXPECT_EQ(bar(13), " 1992 Totals   1514.25    376.15                 1138.10");
  option("d", {"d", key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(12, 1, 12), " 26 01/03/93");
}

TEST_F(DisplayTest, WideCostFieldFromAMillion) {
  calculate({"9999999.99", "3", "20", "12", "12"});
  option("d", {key::ENTER});
  // The cost stands in columns 24 to 33; the principal stays in 46 to 56.
  EXPECT_EQ(bar(24), " Page Totals4459629.96 1761526.14             2698103.82");
  EXPECT_EQ(s.row(24, 46, 11), " 2698103.82");
}

TEST_F(DisplayTest, PgUpOnThePageAfterTheFirst) {
  calculate(MONTHLY_3);
  option("d", {key::ENTER});
  const std::string first_page = s.dump();
  option("d", {key::ENTER, key::ENTER, key::PGUP});
  EXPECT_EQ(s.dump(), first_page);
  option("d", {key::ENTER, key::PGUP});
  EXPECT_EQ(s.dump(), first_page);
  option("d", {key::ENTER, key::ENTER, key::ENTER, key::HOME});
  EXPECT_EQ(s.dump(), first_page);
}

// End on a schedule of 13 installments shows the last twelve: the page
// starts at installment 2, under the balance after installment 1.
TEST_F(DisplayTest, PageFromInstallmentTwo) {
  calculate(MONTHLY_3, "04-07-1992", {"13", key::ENTER, key::ENTER});
  ASSERT_EQ(schedule_length(program_loan), 13);
  option("d", {key::ENTER, key::END});
  EXPECT_EQ(s.row_trimmed(11), HEADING + "    3906.05");
  EXPECT_EQ(s.row(12, 1, 12), "  2 05/07/92");
  EXPECT_EQ(s.row(23, 1, 12), " 13 04/07/93");
}

// A schedule paid off before its length is shown to its final installment;
// the length stays as it is, in the display and after it.
TEST_F(DisplayTest, ShownToTheFinalInstallmentOnly) {
  calculate(MONTHLY_3, "04-07-1992", {"13", key::ENTER, key::ENTER});
  derive_loan_figures(loan_terms);
  ASSERT_EQ(schedule_length(program_loan), 36);
  option("d", {key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(12, 1, 12), " 13 04/07/93");
  EXPECT_EQ(bar(13).substr(0, 12), " Page Totals");
  EXPECT_EQ(schedule_length(program_loan), 36);
  option("d", {key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.bells(), 1);
  s.keys({key::ESC});
  s.run_routine([] { main_menu(); });
  EXPECT_EQ(schedule_length(program_loan), 36);
}

struct MovedCase {
  const char* name;
  const char* first_due;
  std::vector<std::string> keys;  // after the choice of December summaries
  int bar_row;
  int last_installment;  // the one the year bar closes
};
PRINTS_AS_ITS_NAME(MovedCase)

// The sums of installments 1 to |last| that fall due in |last|'s year.
ReportSums calendar_year_sums(int last) {
  ReportSums sums;
  for (int k = 1; k <= last; ++k) {
    if (schedule.row(k).due_year == schedule.row(last).due_year) sums.add(schedule.row(k));
  }
  return sums;
}

// Moving back or ahead within a year never counts an installment twice nor
// leaves one out of the year bar.
const std::vector<MovedCase> MOVED_CASES = {
    // PgUp on the first page of a year, then on to the year's end.
    {"pgup_within_the_year", "03-15-1992", {key::PGUP, key::ENTER}, 21, 21},
    // End from the first page lands in September 1994; its bar counts the
    // whole of 1994.
    {"end_into_a_year", "03-15-1992", {key::END}, 19, 73},
    // Home from a page of the next year, then forward again.
    {"home_and_forward", "03-15-1992", {key::ENTER, key::ENTER, key::HOME, key::ENTER}, 21, 21},
    // PgUp from the page of the last installment back into 1994, then on to
    // the end of that year.
    {"pgup_at_the_end", "03-15-1992", {key::END, key::ENTER, key::PGUP, key::ENTER}, 19, 73},
};

class DecemberAfterMoving : public DisplayTest, public testing::WithParamInterface<MovedCase> {};

TEST_P(DecemberAfterMoving, YearBarCarriesTheCalendarYear) {
  const MovedCase& c = GetParam();
  calculate(BIWEEKLY_3, c.first_due);
  std::vector<std::string> keys{"d"};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  option("d", keys);
  const Installment& last = schedule.row(c.last_installment);
  ASSERT_EQ(s.row(c.bar_row - 1, 1, 4), format_picture("### ", {c.last_installment})) << s.dump();
  const ReportSums y = calendar_year_sums(c.last_installment);
  EXPECT_EQ(bar(c.bar_row),
            format_picture(number_text(static_cast<int>(last.due_year)) +
                               " Totals#######.## ######.##             ########.##",
                           {y.amount, y.cost, y.principal}))
      << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Keys, DecemberAfterMoving, testing::ValuesIn(MOVED_CASES),
                         case_name<MovedCase>);

// The largest amount at 15%, compounded and paid yearly: each year's cost is
// too wide for its field, so the rows and the bars run past column 80.
const LoanTexts LARGEST_YEARLY{"9999999.99", "25", "15", "1", "1"};

// Each row and bar is cut at column 80 and never runs on: the heading stays
// on row 11 and installment k of the page on row 11 + k.
TEST_F(DisplayTest, RowsWiderThanTheScreenAreCutAtColumnEighty) {
  calculate(LARGEST_YEARLY);
  option("d", {key::ENTER});
  EXPECT_TRUE(block(11, HEADING + " 9999999.99" + R"(
  1 04/07/921546994.02 %1500000.56  1500000.56    46993.46    46993.46  9953006.
  2 04/07/931546994.02 %1492951.54  2992952.10    54042.48   101035.94  9898964.
  3 04/07/941546994.02 %1484845.16  4477797.26    62148.86   163184.80  9836815.
  4 04/07/951546994.02 %1475522.83  5953320.09    71471.19   234655.99  9765344.
  5 04/07/961546994.02 %1464802.15  7418122.24    82191.87   316847.86  9683152.
  6 04/07/971546994.02 %1452473.36  8870595.60    94520.66   411368.52  9588631.
  7 04/07/981546994.02 %1438295.26 10308890.86   108698.76   520067.28  9479932.
  8 04/07/991546994.02 %1421990.44 11730881.30   125003.58   645070.86  9354929.
  9 04/07/001546994.02 %1403239.89 13134121.19   143754.13   788824.99  9211175.
 10 04/07/011546994.02 %1381676.76 14515797.95   165317.26   954142.25  9045857.
 11 04/07/021546994.02 %1356879.17 15872677.12   190114.85  1144257.10  8855742.
 12 04/07/031546994.02 %1328361.93 17201039.05   218632.09  1362889.19  8637110.
 Page Totals%18563928.24 %17201039.05             1362889.19
)" + NAVIGATION))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(
      s.screen(), 11,
      colour_rows('n', 1) + colour_rows('g', 12) + colour_rows('c', 1) + colour_rows('r', 1)));

  // Every page keeps its heading and its rows, whichever way it was reached.
  struct Page {
    std::vector<std::string> keys;
    const char* opening_balance;
    int first, last;
  };
  const Page pages[] = {
      {{key::ENTER, key::ENTER}, " 8637110.80", 13, 24},
      {{key::ENTER, key::END}, " 8385683.88", 14, 25},
      {{key::ENTER, key::ENTER, key::PGUP}, " 9999999.99", 1, 12},
  };
  for (const Page& p : pages) {
    option("d", p.keys);
    EXPECT_EQ(s.row_trimmed(11), HEADING + p.opening_balance) << s.dump();
    for (int k = p.first; k <= p.last; ++k) {
      EXPECT_EQ(s.row(11 + k - p.first + 1, 1, 4), format_picture("### ", {k})) << s.dump();
    }
    EXPECT_EQ(s.row(24, 1, 12), " Page Totals");
    EXPECT_EQ(s.row_trimmed(25) + "\n", NAVIGATION);
  }
}
}  // namespace
