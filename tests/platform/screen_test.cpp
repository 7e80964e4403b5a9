/*
 * Checks where TextScreen leaves its cursor, characters and colours after printing, tabbing,
 * locating and scrolling. A table of short sequences runs each case on a new screen from row 3,
 * column 1. The scrolling and region tests instead start from a screen painted with a different
 * letter in each row, so a moved or overwritten row is recognised by its text and colours. Filling
 * column 80 only marks a move as pending, and the next character, line end or tab carries it out;
 * many expected positions follow from that.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Every row r holds a letter ('A' + r - 1) across the row in colour r % 16
// on r % 8, so any row that moves or is touched shows it.
struct PaintedScreen : ::testing::Test {
  void SetUp() override {
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
      // No painted row has the colours the tests set later. Painting gives foreground 7 only on
      // background 7 and foreground 4 only on 4, so 7 on 1 and 4 on 2 can come only from a test's
      // own writing or scrolling.
      scr.set_colour(r % 16, r % 8);
      // Painting the row before left its move pending at column 80, and locate drops it. Row 25 is
      // painted last and nothing is printed after it, so painting never scrolls.
      scr.locate(r, 1);
      scr.print_text(letter_row(r));
    }
    scr.set_colour(7, 1);
  }
  static std::string letter_row(int r) {
    // Row 1 is all 'A', row 11 all 'K' and row 25 all 'Y'.
    return std::string(SCREEN_COLS, static_cast<char>('A' + r - 1));
  }
  static Colour row_colour(int r) {
    // Rows sixteen apart share colours (1 and 17 are both 1 on 1), so a row is identified only by
    // its text and colours together.
    return Colour{static_cast<std::uint8_t>(r % 16), static_cast<std::uint8_t>(r % 8)};
  }
  // Row `now` holds, text and colours, what row `was` held after painting.
  void expect_row_as_painted(int now, int was) const {
    EXPECT_EQ(scr.text(now), letter_row(was)) << "row " << now;
    for (int c = 1; c <= SCREEN_COLS; ++c) {
      // ASSERT leaves this helper at the first wrong cell, which avoids up to 80 messages for one
      // row; the calling test still goes on.
      ASSERT_EQ(scr.cell(now, c).colour, row_colour(was)) << "row " << now << " col " << c;
    }
  }
  void expect_blank_row(int r, Colour colour) const {
    EXPECT_EQ(scr.text(r), std::string(SCREEN_COLS, ' ')) << "row " << r;
    for (int c = 1; c <= SCREEN_COLS; ++c) {
      ASSERT_EQ(scr.cell(r, c).colour, colour) << "row " << r << " col " << c;
    }
  }
  TextScreen scr;
};

const std::string EIGHTY(SCREEN_COLS, 'x');
}  // namespace

// Cursor and row contents after short sequences on the whole screen.
TEST(TextScreen, CursorAndRowsAfterPrinting) {
  struct Case {
    const char* what;
    std::function<void(TextScreen&)> act;
    int row, col;
    // Tells a row just filled from a cursor merely placed in column 80: both report column 80, but
    // only the first moves on before the next character.
    bool pending;
    // Only the characters given are compared, so " " checks just column 1, and an empty list
    // checks the cursor alone.
    std::vector<std::pair<int, std::string>> rows;  // row, its first characters
  };
  const std::vector<Case> cases = {
      {"filling a row leaves the move pending",
       [](TextScreen& s) { s.print_text(EIGHTY); },
       3,
       80,
       true,
       {{3, EIGHTY}, {4, "    "}}},
      {"filling a row in pieces",
       [](TextScreen& s) {
         s.print_text(std::string(79, 'x'));
         s.print_text("y");
       },
       3,
       80,
       true,
       {{3, std::string(79, 'x') + "y"}, {4, " "}}},
      {"a line end after a filled row moves once",
       [](TextScreen& s) {
         s.print_text(EIGHTY);
         s.print_line("");
       },
       4,
       1,
       false,
       {{4, " "}}},
      {"an 80-character print_line advances one row",
       [](TextScreen& s) { s.print_line(EIGHTY); },
       4,
       1,
       false,
       {{3, EIGHTY}, {4, " "}}},
      {"text after a filled row starts the next row",
       [](TextScreen& s) {
         s.print_text(EIGHTY);
         s.print_text("ab");
       },
       4,
       3,
       false,
       {{3, EIGHTY}, {4, "ab "}}},
      {"a string that does not fit moves to the next row first",
       [](TextScreen& s) {
         // Columns 75 to 80 leave six cells. Seven characters go whole to row 4 and leave the
         // cursor in column 8, while the six of the next case fill row 3 exactly.
         s.locate(3, 75);
         s.print_text("abcdefg");
       },
       4,
       8,
       false,
       {{3, std::string(80, ' ')}, {4, "abcdefg "}}},
      {"a string that just fits stays on the row",
       [](TextScreen& s) {
         s.locate(3, 75);
         s.print_text("abcdef");
       },
       3,
       80,
       true,
       {{3, std::string(74, ' ') + "abcdef"}, {4, " "}}},
      {"a long string from column 1 runs on",
       [](TextScreen& s) { s.print_text(EIGHTY + "abcde"); },
       4,
       6,
       false,
       {{3, EIGHTY}, {4, "abcde "}}},
      {"a long string from column 2 starts on the next row",
       [](TextScreen& s) {
         // The 82 characters do not fit after column 2, so row 3 stays blank. From column 1 of row
         // 4 a text is split however long it is: 80 characters there and two on row 5.
         s.locate(3, 2);
         s.print_text(EIGHTY + "ab");
       },
       5,
       3,
       false,
       {{3, std::string(80, ' ')}, {4, EIGHTY}, {5, "ab "}}},
      {"print_line ends the row",
       [](TextScreen& s) {
         s.locate(3, 10);
         s.print_line("ab");
       },
       4,
       1,
       false,
       {{3, std::string(9, ' ') + "ab "}}},
      {"an empty print_text changes nothing",
       [](TextScreen& s) {
         s.print_text(EIGHTY);
         s.print_text("");
       },
       3,
       80,
       true,
       {}},
      {"locate ends the pending move",
       [](TextScreen& s) {
         s.print_text(EIGHTY);
         // The cursor is already reported at this cell, yet the call matters: without it the "y"
         // would land on row 4 instead of replacing the last 'x'.
         s.locate(3, 80);
         s.print_text("y");
       },
       3,
       80,
       true,
       {{3, std::string(79, 'x') + "y"}, {4, " "}}},
      {"tab_to writes blanks up to the column",
       [](TextScreen& s) {
         s.print_text("ab");
         // The cursor stands in column 3, so blanks go to columns 3, 4 and 5; column 6 itself is
         // not written.
         s.tab_to(6);
       },
       3,
       6,
       false,
       {{3, "ab   "}}},
      {"tab_to the cursor's own column stays",
       [](TextScreen& s) {
         s.locate(3, 6);
         s.tab_to(6);
       },
       3,
       6,
       false,
       {}},
      {"tab_to past the column goes to the next row",
       [](TextScreen& s) {
         s.locate(3, 30);
         s.tab_to(20);
       },
       4,
       20,
       false,
       {}},
      {"tab_to 80", [](TextScreen& s) { s.tab_to(80); }, 3, 80, false, {}},
      {"tab_to 0 counts as 1",
       [](TextScreen& s) {
         s.locate(3, 5);
         // The 0 is raised to 1 first, and column 1 lies behind column 5, hence the next row.
         s.tab_to(0);
       },
       4,
       1,
       false,
       {}},
      {"tab_to -3 in column 1 stays", [](TextScreen& s) { s.tab_to(-3); }, 3, 1, false, {}},
      {"tab_to after a filled row",
       [](TextScreen& s) {
         s.print_text(EIGHTY);
         // The pending move comes first, so the tab counts from column 1 of row 4 rather than back
         // from column 80.
         s.tab_to(5);
       },
       4,
       5,
       false,
       {{3, EIGHTY}, {4, "     "}}},
  };
  for (const Case& c : cases) {
    TextScreen s;
    s.set_colour(7, 1);
    s.locate(3, 1);
    c.act(s);
    EXPECT_EQ(s.cursor_row(), c.row) << c.what;
    EXPECT_EQ(s.cursor_col(), c.col) << c.what;
    EXPECT_EQ(s.move_pending(), c.pending) << c.what;
    for (const auto& [r, text] : c.rows) {
      EXPECT_EQ(s.text(r, 1, static_cast<int>(text.size())), text) << c.what << ", row " << r;
    }
  }
}

TEST(TextScreen, TabToOverwritesWithBlanksInTheCurrentColour) {
  TextScreen s;
  s.locate(2, 1);
  s.print_text("abcdefgh");
  s.locate(2, 3);
  s.set_colour(4, 2);
  s.tab_to(6);
  EXPECT_EQ(s.text(2, 1, 8), "ab   fgh");
  EXPECT_EQ(s.cell(2, 4).colour, (Colour{4, 2}));
  // Column 6 keeps its 'f' and its old colour. No colour was set before that text, so 7 on 1 is
  // also what a new screen starts with.
  EXPECT_EQ(s.cell(2, 6).colour, (Colour{7, 1}));
}

TEST(TextScreen, CharactersTakeTheCurrentColour) {
  TextScreen s;
  s.set_colour(23, 1);
  s.locate(5, 10);
  s.print_text(">");
  s.set_colour(0, 7);
  s.print_text("ab");
  EXPECT_EQ(s.cell(5, 10), (Cell{'>', Colour{23, 1}}));
  EXPECT_TRUE(s.cell(5, 10).colour.blinking());
  EXPECT_EQ(s.cell(5, 11), (Cell{'a', Colour{0, 7}}));
  EXPECT_EQ(s.cell(5, 12), (Cell{'b', Colour{0, 7}}));
}

TEST_F(PaintedScreen, SetViewportPutsTheCursorAtItsTop) {
  // Moves the cursor away from the region's top first, so that its jump to row 11, column 1 can be
  // seen.
  scr.locate(20, 40);
  scr.set_viewport(11, 24);
  EXPECT_EQ(scr.viewport_top(), 11);
  EXPECT_EQ(scr.viewport_bottom(), 24);
  EXPECT_EQ(scr.cursor_row(), 11);
  EXPECT_EQ(scr.cursor_col(), 1);
  scr.print_text("top");
  EXPECT_EQ(scr.text(11, 1, 4), "topK");
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    if (r != 11) expect_row_as_painted(r, r);
  }
}

TEST_F(PaintedScreen, ClearViewportBlanksOnlyTheRegion) {
  scr.set_viewport(5, 9);
  scr.locate(7, 30);
  scr.set_colour(0, 7);
  scr.clear_viewport();
  EXPECT_EQ(scr.cursor_row(), 5);
  EXPECT_EQ(scr.cursor_col(), 1);
  for (int r = 1; r <= SCREEN_ROWS; ++r) {
    if (r >= 5 && r <= 9) {
      expect_blank_row(r, Colour{0, 7});
    } else {
      expect_row_as_painted(r, r);
    }
  }
}

TEST_F(PaintedScreen, LineEndOnTheBottomRowScrollsOnlyTheRegion) {
  scr.set_viewport(11, 24);
  scr.locate(24, 1);
  scr.print_text("last");
  // Changed between the text and the line end, to show that the row scrolled in takes the colour
  // current at the scroll, while "last" keeps 7 on 1.
  scr.set_colour(4, 2);
  scr.print_line("");
  EXPECT_EQ(scr.cursor_row(), 24);
  EXPECT_EQ(scr.cursor_col(), 1);
  for (int r = 1; r <= 10; ++r) expect_row_as_painted(r, r);
  // Row 11's old content is lost, and rows 12 to 23 each move up one; old row 24, partly
  // overwritten, is checked apart on row 23.
  for (int r = 11; r <= 22; ++r) expect_row_as_painted(r, r + 1);
  EXPECT_EQ(scr.text(23), "last" + letter_row(24).substr(4));
  EXPECT_EQ(scr.cell(23, 1).colour, (Colour{7, 1}));
  EXPECT_EQ(scr.cell(23, 5).colour, row_colour(24));
  expect_blank_row(24, Colour{4, 2});
  expect_row_as_painted(25, 25);
}

TEST_F(PaintedScreen, FillingTheBottomRowScrollsOnlyWithTheNextCharacter) {
  scr.set_viewport(11, 24);
  scr.locate(24, 1);
  scr.print_text(EIGHTY);
  for (int r = 11; r <= 23; ++r) expect_row_as_painted(r, r);
  EXPECT_EQ(scr.text(24), EIGHTY);
  // The pending move scrolls the region now, before the "z" is written, so the full line goes to
  // row 23 and "z" starts a blank row 24.
  scr.print_text("z");
  for (int r = 11; r <= 22; ++r) expect_row_as_painted(r, r + 1);
  EXPECT_EQ(scr.text(23), EIGHTY);
  EXPECT_EQ(scr.text(24), "z" + std::string(79, ' '));
  EXPECT_EQ(scr.cursor_row(), 24);
  EXPECT_EQ(scr.cursor_col(), 2);
  expect_row_as_painted(10, 10);
  expect_row_as_painted(25, 25);
}

TEST_F(PaintedScreen, ScrollingTwiceWithAnEightyCharacterLine) {
  scr.set_viewport(20, 22);
  scr.locate(22, 1);
  // The filled row must end only once. Two line ends then scroll twice, taking the 80 characters
  // from row 22 to row 20; a third scroll would push them out of the region.
  scr.print_line(EIGHTY);
  scr.print_line("b");
  expect_row_as_painted(19, 19);
  EXPECT_EQ(scr.text(20), EIGHTY);
  EXPECT_EQ(scr.text(21, 1, 2), "b ");
  expect_blank_row(22, Colour{7, 1});
  expect_row_as_painted(23, 23);
}

TEST_F(PaintedScreen, RowTwentyFiveBelowTheRegionNeverScrolls) {
  scr.set_viewport(11, 24);
  scr.locate(25, 1);
  // Outside the region a line end only returns to column 1 of row 25. "again" therefore overwrites
  // "statu" and leaves the final 's', giving "agains".
  scr.print_line("status");
  scr.print_line("again");
  EXPECT_EQ(scr.cursor_row(), 25);
  EXPECT_EQ(scr.cursor_col(), 1);
  EXPECT_EQ(scr.text(25), "agains" + letter_row(25).substr(6));
  scr.locate(25, 75);
  scr.print_text("0123456789");  // does not fit: column 1 of the same row
  EXPECT_EQ(scr.text(25), "0123456789" + letter_row(25).substr(10));
  EXPECT_EQ(scr.cursor_row(), 25);
  EXPECT_EQ(scr.cursor_col(), 11);
  for (int r = 1; r <= 24; ++r) expect_row_as_painted(r, r);
}

TEST_F(PaintedScreen, RowTwentyFiveInsideTheRegionScrolls) {
  // No viewport is set here, so the region is the whole screen and row 25 is its bottom row,
  // unlike in the test before.
  scr.locate(25, 1);
  scr.print_line("end");
  for (int r = 1; r <= 23; ++r) expect_row_as_painted(r, r + 1);
  EXPECT_EQ(scr.text(24, 1, 4), "endY");
  expect_blank_row(25, Colour{7, 1});
}
