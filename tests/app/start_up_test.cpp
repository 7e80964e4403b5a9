// Start-up: the framed start screen, the sample loan and the first payment date.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/start_screen.h"
#include "app/state.h"
#include "engine/schedule.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "tests/support/session.h"

namespace {

unsigned char frame_char(int row, int col) {
  const bool edge_row = row == 4 || row == 8 || row == 11 || row == 20;
  if (row < 4 || row > 20 || col < 2 || col > 79) return ' ';
  if (!edge_row) return (col == 2 || col == 79) ? 186 : 0;  // 0: inside, not the frame
  if (col > 2 && col < 79) return 205;
  if (row == 4) return col == 2 ? 201 : 187;
  if (row == 20) return col == 2 ? 200 : 188;
  return col == 2 ? 204 : 185;
}
// Centred as the screens centre: 40 - length / 2, halves to the even column.
int centered_column_for_test(const std::string& t) {
  const double exact = 40 - static_cast<double>(t.size()) / 2;
  const double floor_col = std::floor(exact);
  if (exact - floor_col != 0.5) return static_cast<int>(std::lround(exact));
  const int low = static_cast<int>(floor_col);
  return low % 2 == 0 ? low : low + 1;
}
}  // namespace

TEST(StartScreen, FramesTheTitleLinesAndPromptsForEnter) {
  Session s;
  s.keys({key::ESC, "x", key::UP, " "}).run();  // ignored keys
  EXPECT_EQ(s.bells(), 0);
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const unsigned char want = frame_char(r, c);
      if (want != 0 && r != 23) {
        ASSERT_EQ(s.char_at(r, c), want) << "row " << r << " col " << c << "\n" << s.dump();
      }
    }
  }
  // Title lines 1, 2-3, 4-6 and 7 on rows 6, 9-10, 15-17 and 19, each centred.
  const int rows[] = {6, 9, 10, 15, 16, 17, 19};
  for (int i = 0; i < 7; ++i) {
    const std::string& t = shell.title_lines[static_cast<std::size_t>(i)];
    ASSERT_FALSE(t.empty());
    ASSERT_LE(t.size(), 74u);
    const int col = centered_column_for_test(t);
    EXPECT_EQ(s.row(rows[i], col, static_cast<int>(t.size())), t) << rows[i];
  }
  EXPECT_EQ(s.row(23, 22, 35), " Depress [ENTER] to start KESTRAM8 ");
  EXPECT_EQ(s.colour_at(23, 22), palette::bar);
  EXPECT_EQ(s.colour_at(23, 56), palette::bar);
  EXPECT_EQ(s.colour_at(23, 21), palette::normal);
  EXPECT_EQ(s.colour_at(5, 40), palette::normal);
}

TEST(StartScreen, FrameIsDrawnOverTitleLinesAndRow25IsLeftAlone) {
  Session s;
  s.prepare();
  app.start_screen_shown = false;
  shell.title_lines.fill("");
  shell.title_lines[0] = std::string(80, 'T');
  shell.title_lines[3] = std::string(78, 'U');
  locate(25, 1);
  set_colour(7, 4);
  print_text("row twenty-five");
  s.run_routine([] { start_exit_screen(); });
  EXPECT_EQ(s.char_at(6, 1), 'T');
  EXPECT_EQ(s.char_at(6, 2), 186);
  EXPECT_EQ(s.char_at(6, 79), 186);
  EXPECT_EQ(s.char_at(6, 80), 'T');
  EXPECT_EQ(s.char_at(15, 2), 186);
  EXPECT_EQ(s.row(15, 3, 76), std::string(76, 'U'));
  // Empty title lines leave their rows blank inside the frame.
  EXPECT_EQ(s.row(9, 3, 76), std::string(76, ' '));
  EXPECT_EQ(s.row(25, 1, 15), "row twenty-five");
  EXPECT_EQ(s.colour_at(25, 1), palette::bar);
}

TEST(StartUp, EnterShowsTheSampleLoanAboveTheMenu) {
  Session s;
  s.keys({key::ENTER}).run();
  EXPECT_EQ(s.row(1, centered_column_for_test(shell.title_lines[0]),
                  static_cast<int>(shell.title_lines[0].size())),
            shell.title_lines[0]);
  EXPECT_EQ(s.colour_at(1, 1), palette::bar);
  EXPECT_EQ(s.colour_at(1, 80), palette::bar);
  // The label cell is 32 characters; the text starts in column 34.
  const char* rows[] = {
      "  Mortgagor(s) NAME(S).......... Oskar Brendelmeyer",
      "  Mortgage AMOUNT............... 4000.00",
      "  Amortization TERM (years)..... 3.0",
      "  NOMINAL Annual Rate (%)....... 11.50",
      "  Interest COMPOUNDS yearly..... 2",
      "  Yearly PAYMENTS............... 12",
      "  LOAN (TRANSACTION) Date....... 03-07-1992",
      "  FIRST PAYMENT Date............ 04-07-1992",
      "  Lending Company NAME.......... Bramblewick Loans Inc.",
  };
  for (int n = 1; n <= 9; ++n) {
    const std::string want = rows[n - 1];
    EXPECT_EQ(s.row(n + 1, 1, static_cast<int>(want.size())), want) << n;
    EXPECT_EQ(s.colour_at(n + 1, 1), palette::label);
    EXPECT_EQ(s.colour_at(n + 1, 32), palette::label);
    EXPECT_EQ(s.colour_at(n + 1, 33), palette::value);
    EXPECT_EQ(s.colour_at(n + 1, 80), palette::value);
  }
  EXPECT_EQ(s.row(5, 50, 13), " Sample Data ");
  EXPECT_EQ(s.colour_at(5, 50), palette::bar);
  EXPECT_EQ(s.colour_at(5, 62), palette::bar);
  EXPECT_EQ(s.colour_at(5, 63), palette::value);
  EXPECT_EQ(app.start_loan_date, "03-07-1992");
  EXPECT_EQ(app.start_first_payment_date, "04-07-1992");
  EXPECT_FALSE(schedule.schedule_ready);
  // The derived figures wait for the terms screen.
  EXPECT_EQ(loan_terms.payment_count, 0);
  EXPECT_EQ(loan_terms.regular_payment, 0);
}

TEST(StartUp, FirstPaymentDateIsOneMonthLaterCutToTheMonthsLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"12-15-1993", "01-15-1994"}, {"12-31-1993", "01-31-1994"}, {"01-31-1993", "02-28-1993"},
      {"01-31-1992", "02-29-1992"}, {"01-28-1992", "02-28-1992"}, {"03-31-1993", "04-30-1993"},
      {"03-28-1992", "04-28-1992"}, {"01-30-2100", "02-29-2100"}, {"01-29-1900", "02-29-1900"},
      {"08-31-2026", "09-30-2026"}, {"10-31-2026", "11-30-2026"}, {"05-07-2026", "06-07-2026"},
  };
  for (const auto& [today, first] : cases) {
    EXPECT_EQ(first_payment_date_after(today), first) << today;
    Session s(today);
    s.keys({key::ENTER}).run();
    EXPECT_EQ(loan_terms.first_payment_date(), first) << today;
    EXPECT_EQ(loan_terms.loan_date(), today);
  }
}
