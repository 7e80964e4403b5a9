// The refusal note: one line of why, on a blank row, gone at the next key
// with the row given back exactly; the cursor and the colour never move.
#include "shell/refusal_note.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "shell/line_input.h"
#include "shell/palette.h"
#include "shell/state.h"

namespace {
// The backend is a member, so each test has its own with an empty key queue. The colour is set
// before the region is cleared because the cleared cells take it.
struct NoteTest : ::testing::Test {
  HeadlessBackend headless{"01-01-2027"};
  void SetUp() override {
    use_backend(headless);
    reset_shell_state();
    set_colour(palette::schedule_row);
    set_viewport(12, 25);
    clear_viewport();  // the rows under the note are red on green
  }
};

TEST_F(NoteTest, StandsCentredAndLeavesCursorColourAndRegion) {
  locate(14, 30);
  print_text("ab");
  show_refusal_note(25, "The rate must be 0% or more.");
  const std::string shown = " The rate must be 0% or more. ";
  // The text with its two blanks is 30 long, so it starts at column 40 - 15 = 25 and column 1
  // keeps the colour of the row beneath.
  const int col = 40 - static_cast<int>(shown.size()) / 2;
  EXPECT_EQ(screen().text(25, col, static_cast<int>(shown.size())), shown);
  EXPECT_EQ(screen().cell(25, col).colour, (Colour{7, 4}));
  EXPECT_EQ(screen().cell(25, 1).colour, (Colour{4, 2}));
  EXPECT_EQ(screen().cursor_row(), 14);
  EXPECT_EQ(screen().cursor_col(), 32);
  EXPECT_EQ(screen().colour(), (Colour{4, 2}));
  EXPECT_EQ(screen().viewport_top(), 12);
  EXPECT_EQ(screen().viewport_bottom(), 25);
  EXPECT_EQ(refusal_note_text(), "The rate must be 0% or more.");
}

// The entry is moved to row 14 so that typing cannot touch row 25. The 7 that removes the note
// must also arrive as input, and "kept" shows that the row is restored rather than blanked.
TEST_F(NoteTest, NextKeyGivesTheRowBackAsItWas) {
  locate(25, 1);
  print_text("kept");
  const RowCells before = screen().row_cells(25);
  locate(14, 1);
  show_refusal_note(25, "Type the amount without separators.");
  headless.press("7");
  headless.press(key::ENTER);
  EXPECT_EQ(line_input({InputKind::number, 5}).entry_text, "7");
  EXPECT_TRUE(screen().row_cells(25) == before);
  EXPECT_EQ(refusal_note_text(), "");
}

// The row changes while the note is still pending, so putting the saved cells back at the next key
// would wipe out "new".
TEST_F(NoteTest, ARowDrawnOverSinceIsLeftAlone) {
  show_refusal_note(20, "Too long a note to keep when the screen moves on.");
  set_viewport(12, 25);
  clear_viewport();
  locate(20, 1);
  print_text("new");
  const RowCells redrawn = screen().row_cells(20);
  headless.press(key::ENTER);
  line_input({InputKind::one_key});
  EXPECT_TRUE(screen().row_cells(20) == redrawn);
}

// A reason longer than a row runs on over the next, broken at a blank; one
// that fits stays on its row. The next key gives both rows back.
TEST_F(NoteTest, OnTwoRowsALongReasonRunsOnAndBothRowsComeBack) {
  locate(21, 1);
  print_text("left");
  const RowCells first = screen().row_cells(21);
  const RowCells second = screen().row_cells(22);
  const std::string head = std::string(70, 'a') + " " + std::string(6, 'b');
  locate(14, 1);
  show_refusal_note_on_two_rows(21, head + " rest of it.");
  EXPECT_EQ(screen().text(21, 1, 80), " " + head + "  ");
  EXPECT_EQ(screen().text(22, 33, 15), "  rest of it.  ");
  EXPECT_EQ(screen().cell(22, 34).colour, (Colour{7, 4}));
  EXPECT_EQ(screen().cell(22, 33).colour, (Colour{4, 2}));
  EXPECT_EQ(screen().cursor_row(), 14);
  headless.press(key::ENTER);
  line_input({InputKind::one_key});
  EXPECT_TRUE(screen().row_cells(21) == first);
  EXPECT_TRUE(screen().row_cells(22) == second);

  // After a clause when the rest fits the second row.
  const std::string clause =
      "A reason of many words: " + std::string(60, 'c') + " " + std::string(10, 'd');
  show_refusal_note_on_two_rows(21, clause);
  EXPECT_EQ(refusal_note_text(), "A reason of many words:");
  EXPECT_NE(screen().text(22).find(" " + std::string(60, 'c') + " dddddddddd "), std::string::npos);

  show_refusal_note_on_two_rows(21, "Short.");
  EXPECT_EQ(screen().text(21, 36, 8), " Short. ");
  EXPECT_TRUE(screen().row_cells(22) == second);
}

TEST_F(NoteTest, ALongReasonIsCutToTheRowAndNeverScrolls) {
  locate(25, 1);
  show_refusal_note(25, std::string(120, 'x'));
  // A leading blank and 79 of the 120 letters fill the row. Row 25 is the bottom of the region, so
  // a scroll after column 80 would push this text up into row 24.
  EXPECT_EQ(screen().text(25), std::string(80, 'x').replace(0, 1, " "));
  EXPECT_EQ(screen().text(24), std::string(80, ' '));
}
}  // namespace
