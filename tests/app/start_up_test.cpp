// Start-up: the framed start screen, the sample loan and the first payment date.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/start_screen.h"
#include "app/state.h"
#include "engine/schedule.h"
#include "shell/state.h"
#include "terms/loan_terms.h"
#include "tests/support/golden.h"
#include "tests/support/loan_files.h"
#include "tests/support/session.h"

namespace {

// Centred as the screens centre: 40 - length / 2, halves to the even column.
int centered_column_for_test(const std::string& t) {
  const double exact = 40 - static_cast<double>(t.size()) / 2;
  const double floor_col = std::floor(exact);
  // An even length gives a whole column and returns here: 14 characters give 33. An odd one leaves
  // a half, which a double holds exactly, so the comparison with 0.5 is reliable. Of the two
  // columns beside it the even one wins: 13 characters give 33.5 and so 34, 15 give 32.5 and so
  // 32, where std::lround alone would say 33.
  if (exact - floor_col != 0.5) return static_cast<int>(std::lround(exact));
  const int low = static_cast<int>(floor_col);
  return low % 2 == 0 ? low : low + 1;
}
}  // namespace

// ENTER is not among the keys, so the start screen is still up when the run ends and can be
// compared whole.
TEST(StartScreen, FramesTheTitleLinesAndPromptsForEnter) {
  Session s;
  s.keys({key::ESC, "x", key::UP, " "}).run();  // ignored keys
  EXPECT_EQ(s.bells(), 0);
  // The frame as a UTF-8 terminal shows it (code page 437's double lines),
  // the title lines centred in it, the prompt in white on red.
  EXPECT_TRUE(screen_block_is(s.screen(), 1, R"(



 ╔════════════════════════════════════════════════════════════════════════════╗
 ║                                                                            ║
 ║                KESTRAM8  Mortgage Amortization Calculator                  ║
 ║                                                                            ║
 ╠════════════════════════════════════════════════════════════════════════════╣
 ║          Payments, interest and balances worked out to the cent            ║
 ║            for any mix of compounding and payment frequencies              ║
 ╠════════════════════════════════════════════════════════════════════════════╣
 ║                                                                            ║
 ║                                                                            ║
 ║                                                                            ║
 ║             Schedules on screen or on 80 or 132 column paper               ║
 ║              Year-end summaries and a one-screen quick-scan                ║
 ║               Alternate, balloon, reduced and zero payments                ║
 ║                                                                            ║
 ║           Press [ESC] at any prompt to return to the main menu             ║
 ╚════════════════════════════════════════════════════════════════════════════╝


                      Depress [ENTER] to start KESTRAM8)"))
      << s.dump();
  EXPECT_EQ(s.row_trimmed(24), "");
  // One letter stands for one cell of rows 1 to 24. The prompt on row 23 is on the red bar, r; the
  // frame and the title lines share the plain colour n, so a title in a colour of its own would
  // fail here.
  EXPECT_TRUE(screen_colours_are(s.screen(), 1, R"(
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn)"));
}

// Calls the drawing routine by itself with titles too wide for the frame, to fix the order of
// drawing: titles first, the frame over them. The other way round, the T's would cover the frame's
// sides in columns 2 and 79.
TEST(StartScreen, FrameIsDrawnOverTitleLinesAndRow25IsLeftAlone) {
  Session s;
  s.prepare();
  // Set after prepare(), as are the titles and the hand-written row 25, so that the routine meets
  // exactly these values.
  app.start_screen_shown = false;
  shell.title_lines.fill("");
  shell.title_lines[0] = std::string(80, 'T');
  shell.title_lines[3] = std::string(78, 'U');
  locate(25, 1);
  set_colour(7, 4);
  print_text("row twenty-five");
  s.run_routine([] { start_exit_screen(); });
  // Title 0 goes on row 6 and title 3 on row 15. The T's fill their row, so they survive in
  // columns 1 and 80, outside the frame, while 186, code page 437's double vertical line, replaces
  // them in columns 2 and 79.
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
  // Field n is on row n + 1, below the title. The comparison covers the expected text's length and
  // no more, which keeps the mark at column 50 of row 5 out of the rate's check.
  for (int n = 1; n <= 9; ++n) {
    const std::string want = rows[n - 1];
    EXPECT_EQ(s.row(n + 1, 1, static_cast<int>(want.size())), want) << n;
    EXPECT_EQ(s.colour_at(n + 1, 1), palette::label);
    EXPECT_EQ(s.colour_at(n + 1, 32), palette::label);
    EXPECT_EQ(s.colour_at(n + 1, 33), palette::value);
    EXPECT_EQ(s.colour_at(n + 1, 80), palette::value);
  }
  // The mark takes columns 50 to 62, its blanks included; column 63 shows that the bar colour
  // stops with it.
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

// Two things can change besides the month: the year, as 12-31-1993 gives 01-31-1994, and the day,
// as 01-31-1993 is cut to 02-28-1993 while 01-28-1992 keeps its 28.
TEST(StartUp, FirstPaymentDateIsOneMonthLaterCutToTheMonthsLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"12-15-1993", "01-15-1994"}, {"12-31-1993", "01-31-1994"}, {"01-31-1993", "02-28-1993"},
      {"01-31-1992", "02-29-1992"}, {"01-28-1992", "02-28-1992"}, {"03-31-1993", "04-30-1993"},
      {"03-28-1992", "04-28-1992"}, {"01-30-2100", "02-29-2100"}, {"01-29-1900", "02-29-1900"},
      {"08-31-2026", "09-30-2026"}, {"10-31-2026", "11-30-2026"}, {"05-07-2026", "06-07-2026"},
  };
  // Each date is tried on the function directly and then as the session's own date, which shows
  // that start-up follows the same rule and stores today as the loan date.
  for (const auto& [today, first] : cases) {
    EXPECT_EQ(first_payment_date_after(today), first) << today;
    Session s(today);
    s.keys({key::ENTER}).run();
    EXPECT_EQ(loan_terms.first_payment_date(), first) << today;
    EXPECT_EQ(loan_terms.loan_date(), today);
  }
}

// A loan opened from a file is marked with the file's name in place of
// " Sample Data ": its base name, centred in the mark's 13 columns with a
// blank either side, cut short with "~"; a character the screen cannot show
// is "?", one for each character of a name in UTF-8.
TEST(LoanFileMark, IsTheFilesNameCutToFit) {
  // Eleven characters fit between the two blanks. my-loan.txt has exactly eleven and stays whole;
  // mortgage-2027.json keeps its first ten and takes the "~". An odd blank goes to the right:
  // house.json, ten long, has one before it and two after.
  const struct {
    const char* path;
    const char* mark;
  } cases[] = {
      {"house.json", " house.json  "},       {"/home/ann/loans/a.json", "   a.json    "},
      {"my-loan.txt", " my-loan.txt "},      {"mortgage-2027.json", " mortgage-2~ "},
      {"caf\xc3\xa9.json", "  caf?.json  "}, {"tab\there", "  tab?here   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loan_file_mark(c.path), c.mark) << c.path;
  }
}

// The first pass opens a file that is there, the second a name with no file behind it. Both must
// be accepted without a reason and marked alike.
TEST_F(LoanFileFixture, TheMarkNamesTheFileInTheSampleMarksColours) {
  for (const bool exists : {true, false}) {
    const auto path = dir / "house.json";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before open_loan reads it.
    if (exists) std::ofstream(path) << GOOD;
    ASSERT_EQ(open_loan(path.string()).reason, "");
    // Built after the loan is opened, in the order of a real start: the opened loan must still be
    // there when the session runs.
    Session s;
    s.keys({key::ENTER}).run();
    EXPECT_EQ(s.row(5, 50, 13), " house.json  ") << s.dump();
    EXPECT_EQ(s.colour_at(5, 50), palette::bar);
    EXPECT_EQ(s.colour_at(5, 62), palette::bar);
    EXPECT_EQ(s.colour_at(5, 63), palette::value);
    // The second pass needs the name without its file. Removing a file that is not there is no
    // error.
    std::filesystem::remove(path);
  }
}
