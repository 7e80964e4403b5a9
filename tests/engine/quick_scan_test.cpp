#include "engine/quick_scan.h"

#include <string>

#include "shell/palette.h"
#include "shell/picture.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "tests/engine/engine_support.h"
#include "tests/support/golden.h"

namespace {

// The whole option: the title bar, the ruler, one character per installment
// (a line at every fifth), the key, and the final payment in black on white.
// The low final payment is highlighted.
TEST_F(EngineTest, QuickScanOfTheSampleLoan) {
  calculate_all(SAMPLE_LOAN);
  EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
       --- Option "Q"..........Quick-scan Payment Schedule/History ---
        ----+---10----+---20----+---30----+---40----+---50----+----!
      1 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│l









   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 36 03/07/95    131.34      1.22      730.34      130.12     4000.00        0.00)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 11, R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnrnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnrnnnnnnnnnnnnrnnnnnnnnnnrnnnnnnnnnnnnnnrrrrrrrrrrrnnnnnnnn
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv)"));
  EXPECT_TRUE(schedule.schedule_ready);
}

struct GridCase {
  const char* name;
  const char* typed_count;
  const char* rows;     // from row 13 to the final payment on row 25
  const char* colours;  // rows 13 and 14: the balloon highlighted
};
PRINTS_AS_ITS_NAME(GridCase)

// Sixty installments fill a line, which ends with its last number; the 61st
// starts the next line.
const std::vector<GridCase> GRIDS = {
    {"sixty", "60", R"(
      1 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxxB  60









   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 60 03/07/97   2600.61     24.12     1882.78     2576.49     4000.00        0.00)",
     R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnrnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"},
    {"sixty_one", "61", R"(
      1 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│  60
        B








   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 61 04/07/97   2568.80     23.82     1906.60     2544.98     4000.00        0.00)",
     R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnrnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"},
};

class QuickScanGrid : public EngineTest, public testing::WithParamInterface<GridCase> {};

TEST_P(QuickScanGrid, LineEndsAndStarts) {
  enter_terms({"4000.00", "10", "11.50", "2", "12"});
  run_calculation({GetParam().typed_count, key::ENTER, key::ENTER});
  EXPECT_TRUE(screen_block_is(s.screen(), 13, GetParam().rows)) << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 13, GetParam().colours));
}

INSTANTIATE_TEST_SUITE_P(Counts, QuickScanGrid, testing::ValuesIn(GRIDS), case_name<GridCase>);

TEST_F(EngineTest, QuickScanOf600InstallmentsFillsTenLines) {
  calculate_all({"4000.00", "30", "11.50", "2", "52"});
  EXPECT_TRUE(screen_block_is(s.screen(), 13, R"(
      1 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│  60
     61 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 120
    121 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 180
    181 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 240
    241 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 300
    301 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 360
    361 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 420
    421 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 480
    481 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│ 540
    541 xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxx│xxxxB 600
   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
600 09/30/03   3636.42      7.87     5015.44     3628.55     4000.00        0.00)"))
      << s.dump();
}

const LoanTexts BI_WEEKLY_780{"420000.00", "30", "6.875", "12", "26"};

// Terms cut at the table: a line names what the last installment pays. A
// full grid leaves no row for it on the quick-scan, so the main menu shows
// it on its blank row once the quick-scan is left.
TEST_F(EngineTest, CutScheduleNamesWhatItsLastInstallmentPays) {
  enter_terms(BI_WEEKLY_780);
  run_calculation({key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(25, 1, 22), "600 03/24/15 183928.16") << s.dump();
  EXPECT_EQ(s.row(22, 68, 5), "B 600");
  run_calculation({key::ENTER, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(23, 33, 15), "Please select >") << s.dump();
  EXPECT_EQ(s.row_trimmed(22),
            "  Installment 600 pays 183928.16 and ends the loan: the terms call for 780.");
  EXPECT_EQ(s.colour_at(22, 4), palette::bar);

  // A shorter count typed: the line stands below the grid's last line.
  run_calculation({"500", key::ENTER, key::ENTER});
  std::string paid = format_picture("#######.##", {schedule.row(500).amount});
  paid.erase(0, paid.find_first_not_of(' '));
  const std::string line =
      "Installment 500 pays " + paid + " and ends the loan: the terms call for 780.";
  EXPECT_EQ(s.row(21, 4, 5), " 481 ");
  EXPECT_EQ(s.row(21, 28, 1), "B");
  EXPECT_EQ(s.row_trimmed(22), std::string(centered_column(line) - 1, ' ') + line) << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 22, std::string(80, 'n')));
}

// Repaid before its last installment, a cut schedule has no balloon to name.
TEST_F(EngineTest, CutScheduleRepaidEarlyHasNoLineToShow) {
  calculate_all(BI_WEEKLY_780);
  s.keys({"b", "590", key::ENTER, "999999", key::ENTER, "t", key::ENTER, key::ENTER});
  s.run_routine([] { enter_main_menu(); });
  EXPECT_EQ(schedule.final_installment(600), 590);
  EXPECT_EQ(s.row(23, 33, 15), "Please select >") << s.dump();
  EXPECT_EQ(s.row_trimmed(22), "");
}

// Terms changed since the calculation: no installment up to the new count
// has a balance of 0, so the new last one is shown with its stored date,
// and the row above the legend says the rows are from the earlier terms.
TEST_F(EngineTest, QuickScanWithoutAFinalBalanceShowsTheLastRow) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "2.0", "11.50", "2", "12"});
  ASSERT_EQ(loan_terms.payment_count, 24.0f);
  const Installment kept = schedule.row(24);
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  EXPECT_TRUE(screen_block_is(s.screen(), 13, R"(
      1 llllllllllllllllllllllll








Schedule from the terms before the last change: [I], then [END], recalculates.
   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 24 03/07/94    131.40     14.99      638.44      116.41     2515.16     1484.84)"))
      << s.dump();
  EXPECT_EQ(schedule.row(24).due_day, kept.due_day);
  EXPECT_EQ(schedule.row(24).balance, kept.balance);
}

// A count re-derived as 1560 is drawn as 600 installments, never beyond;
// 131.40 is above the new weekly payment.
TEST_F(EngineTest, QuickScanStaysInsideTheSchedule) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560.0f);
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  EXPECT_TRUE(screen_block_is(s.screen(), 13, R"(
      1 BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBnnnnnnnnnnnnnnnnnnnnnnnn  60
     61 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 120
    121 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 180
    181 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 240
    241 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 300
    301 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 360
    361 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 420
    421 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 480
    481 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 540
    541 nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn 600
   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
 36 03/07/95    131.34      1.22      730.34      130.12     4000.00        0.00)"))
      << s.dump();
  EXPECT_TRUE(screen_colours_are(s.screen(), 13, R"(
nnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnn)"));
}

TEST_F(EngineTest, QuickScanWithoutPaymentsShowsNoRow) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "0", "11.50", "2", "12"});
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  EXPECT_TRUE(screen_block_is(s.screen(), 12, R"(
        ----+---10----+---20----+---30----+---40----+---50----+----!









Schedule from the terms before the last change: [I], then [END], recalculates.
   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance)"))
      << s.dump();
  EXPECT_EQ(s.row_trimmed(25), "");
}

TEST_F(EngineTest, QuickScanWaitsForEnterAlone) {
  calculate_all(SAMPLE_LOAN);
  const std::string picture = s.dump();
  s.keys({"a", "7", key::UP, key::HOME, key::BACKSPACE});
  s.run_routine([] { quick_scan(); });
  EXPECT_EQ(s.dump(), picture);
  s.keys({key::ENTER});
  s.run_routine([] { quick_scan(); });
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
}

TEST_F(EngineTest, QuickScanLeftWithEsc) {
  calculate_all(SAMPLE_LOAN);
  s.keys({key::ESC});
  s.run_routine([] { quick_scan(); });
  EXPECT_EQ(s.row(13, 12, 57), " I..........................INPUT terms of a NEW Mortgage");
}

}  // namespace

namespace {
// Figures wider than their fields make the final row longer than the screen:
// it is cut at column 80 and the screen never scrolls (the title bar and the
// ruler stay where they are).
TEST_F(EngineTest, WideFinalRowIsCutAtTheLastColumn) {
  // Amounts the terms screen refuses, put in by hand: no file holds them.
  s.round_trip(false);
  const struct {
    LoanTexts terms;
    const char* final_row;
  } cases[] = {
      {{"9999999999", "3.0", "11.50", "2", "12"},
       " 36 03/07/95%328496463.27 %3046694.58 %1825835177.27 %325449768.69 %9999999999.0"},
      {{"9999999999", "30", "25", "2", "26"},
       "600 03/24/15%8166407383.13 %74223788.30 %53152741858.53 %8092183594.83 %99999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms.years);
    calculate_all(c.terms);
    EXPECT_TRUE(screen_block_is(s.screen(), 11, R"(
       --- Option "Q"..........Quick-scan Payment Schedule/History ---
        ----+---10----+---20----+---30----+---40----+---50----+----!)"));
    EXPECT_TRUE(screen_block_is(s.screen(), 24, std::string(R"(
Final Payment   Amount      Cost------>Total   Principal------>Total     Balance
)") + c.final_row));
  }
}
}  // namespace
