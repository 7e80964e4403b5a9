#include "engine/quick_scan.h"

#include <string>

#include "shell/picture.h"
#include "tests/engine/engine_support.h"

namespace {

const std::string VERTICAL_LINE = "\xB3";

// Installments 1 to n at the regular payment, as the grid draws them.
std::string regular_markers(int first, int last) {
  std::string out;
  for (int j = first; j <= last; ++j) out += j % 5 == 0 ? VERTICAL_LINE : "x";
  return out;
}

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

TEST_F(EngineTest, QuickScanOfTheSampleLoan) {
  calculate_all(SAMPLE_LOAN);
  EXPECT_EQ(s.row(11, 8, 63), "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---");
  EXPECT_EQ(s.colour_at(11, 1), palette::bar);
  EXPECT_EQ(s.row(12), blanks(8) + "----+---10----+---20----+---30----+---40----+---50----+----!" +
                           blanks(12));

  EXPECT_EQ(s.row(13, 1, 8), "      1 ");
  EXPECT_EQ(s.row(13, 9, 35), regular_markers(1, 35));
  EXPECT_EQ(s.char_at(13, 13), 179);
  EXPECT_EQ(s.row(13, 44, 1), "l");
  EXPECT_EQ(s.colour_at(13, 44), palette::bar);
  EXPECT_EQ(s.colour_at(13, 43), palette::normal);
  EXPECT_EQ(s.colour_at(13, 45), palette::normal);
  EXPECT_EQ(s.row(13, 45, 36), blanks(36));  // no end number
  for (int r = 14; r <= 22; ++r) EXPECT_EQ(s.row(r), blanks(80)) << r;

  EXPECT_EQ(
      s.row(23),
      "   x=regular  n=none  n=zero paid  B=Balloon  l=low payment   ESC/ENTER =Menu " + blanks(2));
  for (int c : {14, 15, 24, 37, 48, 61, 73, 78})
    EXPECT_EQ(s.colour_at(23, c), palette::normal) << c;
  for (int c : {23, 36, 47, 62, 72}) EXPECT_EQ(s.colour_at(23, c), palette::bar) << c;

  EXPECT_EQ(s.row(24),
            "Final Payment   Amount      Cost------>Total   Principal------>Total     Balance");
  EXPECT_EQ(s.row(25),
            " 36 03/07/95    131.34      1.22      730.34      130.12     4000.00        0.00");
  EXPECT_EQ(s.colour_at(24, 1), palette::value);
  EXPECT_EQ(s.colour_at(25, 80), palette::value);
  EXPECT_TRUE(schedule.schedule_ready);
}

struct GridCase {
  const char* name;
  const char* typed_count;
  std::string line_0;  // columns 1 to 72
  std::string line_1;  // columns 1 to 72
};
PRINTS_AS_ITS_NAME(GridCase)

const std::vector<GridCase> GRIDS = {
    {"sixty", "60", "      1 " + regular_markers(1, 59) + "B" + "  60", blanks(72)},
    {"sixty_one", "61", "      1 " + regular_markers(1, 60) + "  60", blanks(8) + "B" + blanks(63)},
};

class QuickScanGrid : public EngineTest, public testing::WithParamInterface<GridCase> {};

TEST_P(QuickScanGrid, LineEndsAndStarts) {
  enter_terms({"4000.00", "10", "11.50", "2", "12"});
  run_calculation({GetParam().typed_count, key::ENTER, key::ENTER});
  EXPECT_EQ(s.row(13, 1, 72), GetParam().line_0) << s.dump();
  EXPECT_EQ(s.row(14, 1, 72), GetParam().line_1) << s.dump();
  EXPECT_EQ(s.row(15), blanks(80));
}

INSTANTIATE_TEST_SUITE_P(Counts, QuickScanGrid, testing::ValuesIn(GRIDS), case_name<GridCase>);

TEST_F(EngineTest, QuickScanOf600InstallmentsFillsTenLines) {
  calculate_all({"4000.00", "30", "11.50", "2", "52"});
  for (int i = 0; i < 10; ++i) {
    const int f = 60 * i + 1;
    const std::string start = std::to_string(f);
    const std::string end = std::to_string(f + 59);
    EXPECT_EQ(s.row(13 + i, 4, 5), blanks(4 - static_cast<int>(start.size())) + start + " ") << i;
    EXPECT_EQ(s.row(13 + i, 69, 4), blanks(4 - static_cast<int>(end.size())) + end) << i;
  }
  EXPECT_EQ(s.row(22, 9, 60), regular_markers(541, 599) + "B");
  EXPECT_EQ(s.row(25, 1, 12), "600 09/30/03");
}

// Terms changed since the calculation: no installment up to the new count
// has a balance of 0, so the new last one is shown with its stored date.
TEST_F(EngineTest, QuickScanWithoutAFinalBalanceShowsTheLastRow) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "2.0", "11.50", "2", "12"});
  ASSERT_EQ(loan_terms.payment_count, 24.0f);
  const Installment kept = schedule.row(24);
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row(25, 1, 22), " 24 03/07/94    131.40");
  EXPECT_EQ(s.row(13, 9, 24), std::string(24, 'l'));
  EXPECT_EQ(s.row(13, 33, 1), " ");
  EXPECT_EQ(schedule.row(24).due_day, kept.due_day);
  EXPECT_EQ(schedule.row(24).balance, kept.balance);
}

// A count re-derived as 1560 is drawn as 600 installments, never beyond.
TEST_F(EngineTest, QuickScanStaysInsideTheSchedule) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "30", "11.50", "2", "52"});
  ASSERT_EQ(loan_terms.payment_count, 1560.0f);
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  // 131.40 is above the new weekly payment.
  EXPECT_EQ(s.row(13, 9, 36), std::string(36, 'B'));
  EXPECT_EQ(s.row(13, 45, 24), std::string(24, 'n'));
  EXPECT_EQ(s.row(22, 9, 60), std::string(60, 'n'));
  EXPECT_EQ(s.row(22, 69, 4), " 600");
  EXPECT_EQ(s.row(25, 1, 4), " 36 ");
}

TEST_F(EngineTest, QuickScanWithoutPaymentsShowsNoRow) {
  calculate_all(SAMPLE_LOAN);
  enter_terms({"4000.00", "0", "11.50", "2", "12"});
  EXPECT_EQ(s.run_routine([] { quick_scan(); }).end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row(13), blanks(80));
  EXPECT_EQ(s.row(24, 1, 13), "Final Payment");
  EXPECT_EQ(s.row(25), blanks(80));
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
// it is cut at column 80 and the screen never scrolls.
TEST_F(EngineTest, WideFinalRowIsCutAtTheLastColumn) {
  for (const LoanTexts& t : std::vector<LoanTexts>{{"9999999999", "3.0", "11.50", "2", "12"},
                                                   {"9999999999", "30", "25", "2", "26"}}) {
    SCOPED_TRACE(t.years);
    calculate_all(t);
    const int k = static_cast<int>(loan_terms.payment_count);
    const std::string full = installment_row_text(k);
    ASSERT_GT(full.size(), 80u);
    EXPECT_EQ(s.row(25), full.substr(0, 80));
    EXPECT_EQ(s.row(11, 8, 63),
              "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---");
    EXPECT_EQ(s.row(24, 1, 13), "Final Payment");
    EXPECT_EQ(s.row(12, 9, 5), "----+");
  }
}
}  // namespace
