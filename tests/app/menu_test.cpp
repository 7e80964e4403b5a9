// The main menu as the user meets it right after start-up.
#include <gtest/gtest.h>

#include "engine/schedule.h"
#include "shell/state.h"
#include "tests/support/session.h"

namespace {

// Rows and columns on the screen count from 1. The text is compared with exactly 59 characters,
// columns 10 to 68, so the dots in a new entry must pad it to that length.
struct MenuLine {
  int row;
  const char* text;
};

const MenuLine MENU_LINES[] = {
    {14, "   R........................RECALCULATE a range of payments"},
    {15, "   B.....................BALLOON, REDUCED and ZERO payments"},
    {16, "   D.........................DISPLAY the Mortgage on-screen"},
    {17, "   P......................PRINT the Mortgage on LINEPRINTER"},
    {18, "   Q............................QUICK-SCAN Payment Schedule"},
    {19, "   S.......................Display/Print Year-end Summaries"},
    {20, "   F.................................FILES and RATE changes"},
    {21, "   E........................END the program --- exit to DOS"},
};

// The menu as start-up leaves it: the start screen's ENTER, then the keys.
Session& at_menu(Session& s, std::initializer_list<std::string> keys) {
  // ENTER must be queued first, to leave the start screen; the caller's keys then reach the menu.
  // One run takes them all, and what is on the screen when they are used up stays there for the
  // checks.
  s.keys({key::ENTER});
  s.keys(keys);
  s.run();
  return s;
}
}  // namespace

TEST(MainMenu, DrawsListHeaderAndPromptAfterStartUp) {
  Session s;
  at_menu(s, {});
  EXPECT_EQ(s.outcome().end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row_trimmed(11),
            "       --- Main Options ....... Press [ESC] anytime to return here! ---");
  // Both edges and the middle are sampled, since the bar's colour must fill the row and not just
  // lie behind the words.
  for (int c : {1, 40, 80}) EXPECT_EQ(s.colour_at(11, c), palette::bar) << c;
  EXPECT_EQ(s.row_trimmed(12), "");
  // "First >" covers columns 5 to 11 of the first line.
  EXPECT_EQ(s.row(13, 1, 68),
            "    First > I..........................INPUT terms of a NEW Mortgage");
  // The three slices, 9 + 59 + 12 columns, make up the whole row of 80, so a stray character on
  // either side of the text fails too.
  for (const MenuLine& line : MENU_LINES) {
    EXPECT_EQ(s.row(line.row, 1, 9), std::string(9, ' ')) << line.row;
    EXPECT_EQ(s.row(line.row, 10, 59), line.text) << line.row;
    EXPECT_EQ(s.row(line.row, 69, 12), std::string(12, ' ')) << line.row;
  }
  EXPECT_EQ(s.row_trimmed(22), "");
  EXPECT_EQ(s.row(23, 33, 15), "Please select >");
  // The prompt's 15 characters start at column 33, so its ">" stands at 33 + 15 - 1 = 47. That
  // sign blinks, the "P" at 33 does not, and the cursor waits just after it, at 48.
  EXPECT_EQ(s.colour_at(23, 47), palette::blinking);
  EXPECT_EQ(s.colour_at(23, 33), palette::normal);
  EXPECT_EQ(screen().cursor_row(), 23);
  EXPECT_EQ(screen().cursor_col(), 48);
}

TEST(MainMenu, FirstMarkerBlinksUntilAScheduleExists) {
  Session s;
  at_menu(s, {});
  EXPECT_EQ(s.row(13, 5, 7), "First >");
  for (int c = 5; c <= 11; ++c) EXPECT_EQ(s.colour_at(13, c), palette::blinking) << c;
  // Column 13 holds the letter I, so the blinking must end with the marker.
  EXPECT_EQ(s.colour_at(13, 13), palette::normal);
}

struct Refusal {
  const char* key;
  const char* line;
  // Stated for each option, not worked out from the length: the 39 characters for D and the 41 for
  // S both start at column 20.
  int column;
};

class MainMenuRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(MainMenuRefusal, NamesTheOptionInWhiteOnRedAndWaits) {
  const Refusal& r = GetParam();
  Session s;
  // No loan has been entered in this new session, which is why the option is refused.
  at_menu(s, {r.key});
  EXPECT_EQ(s.bells(), 1);
  const std::string line = r.line;
  EXPECT_EQ(s.row(14, r.column, static_cast<int>(line.size())), line) << s.dump();
  EXPECT_EQ(s.row(14, 1, r.column - 1), std::string(r.column - 1, ' '));
  // The blanks at both ends belong to the coloured line, so its first and last cells are checked:
  // for D, columns 20 and 20 + 39 - 1 = 58.
  EXPECT_EQ(s.colour_at(14, r.column), palette::bar);
  EXPECT_TRUE(s.colour_at(14, r.column + static_cast<int>(line.size()) - 1) == palette::bar);
  EXPECT_EQ(s.row(16, 16, 49), "FIRST: Use Option \"I\" to INPUT new Mortgage terms");
  EXPECT_EQ(s.colour_at(16, 16), palette::normal);
  EXPECT_EQ(s.row(17, 24, 32), "Depress [ESC/ENTER] to continue.");
  // The menu bar went with the rest of rows 11 to 25.
  EXPECT_EQ(s.row_trimmed(11), "");
  EXPECT_EQ(s.row_trimmed(23), "");
}

// The lower-case keys d and s expect a message that names the capital letter.
INSTANTIATE_TEST_SUITE_P(
    EveryScheduleOption, MainMenuRefusal,
    ::testing::Values(Refusal{"D", "  Selection \"D\" (DISPLAY) is invalid!  ", 20},
                      Refusal{"d", "  Selection \"D\" (DISPLAY) is invalid!  ", 20},
                      Refusal{"B", "  Selection \"B\" (BALLOON or ZERO payments) is invalid!  ",
                              12},
                      Refusal{"P", "  Selection \"P\" (PRINT) is invalid!  ", 22},
                      Refusal{"Q", "  Selection \"Q\" (QUICK-SCAN) is invalid!  ", 19},
                      Refusal{"R", "  Selection \"R\" (RECALCULATE) is invalid!  ", 18},
                      Refusal{"s", "  Selection \"S\" (SUMMARIZE) is invalid!  ", 20}));

TEST(MainMenu, RefusalWaitRepeatsOnOtherKeysAndReturnsOnEnterOrEsc) {
  Session s;
  // The first prompt stands on row 17; x and DOWN then add one each, on rows 18 and 19.
  at_menu(s, {"D", "x", key::DOWN});
  // Each key other than ENTER shows the message again on the next row.
  EXPECT_EQ(s.row(18, 24, 32), "Depress [ESC/ENTER] to continue.");
  EXPECT_EQ(s.row(19, 24, 32), "Depress [ESC/ENTER] to continue.");

  // Held, the key fills the rows to the bottom and then stops there: the
  // refusal stays on the screen.
  Session held;
  held.keys({key::ENTER, "D"});
  // The eighth x brings the prompt from row 17 to row 25. The other 32 would scroll row 14 away if
  // the wait went on adding rows.
  for (int i = 0; i < 40; ++i) held.keys({"x"});
  held.run();
  EXPECT_EQ(held.row(14, 20, 39), "  Selection \"D\" (DISPLAY) is invalid!  ");
  EXPECT_EQ(held.row(25, 24, 32), "Depress [ESC/ENTER] to continue.");

  for (const std::string& key : {key::ENTER, key::ESC}) {
    Session back;
    at_menu(back, {"D", key});
    EXPECT_EQ(back.row(23, 33, 15), "Please select >") << back.dump();
    EXPECT_EQ(back.row(13, 5, 7), "First >");
  }
}

TEST(MainMenu, RefusedKeysAtThePromptLeaveTheCursorAndTheMenu) {
  Session quiet;
  // Unlike a refused option, which rings once, these keys must make no sound.
  at_menu(quiet, {key::ENTER, key::UP, key::DOWN, key::HOME, key::PGDN, "1"});
  EXPECT_EQ(screen().cursor_row(), 23);
  EXPECT_EQ(screen().cursor_col(), 48);
  EXPECT_EQ(quiet.bells(), 0);
  EXPECT_EQ(quiet.row(23, 33, 15), "Please select >");

  // A held key: four hundred refusals neither move the cursor nor scroll
  // the heading and option I off the screen.
  Session held;
  held.keys({key::ENTER});
  for (int i = 0; i < 400; ++i) held.keys({"z"});
  held.run();
  EXPECT_EQ(screen().cursor_row(), 23);
  EXPECT_EQ(screen().cursor_col(), 48);
  EXPECT_EQ(held.row(11, 7, 66),
            " --- Main Options ....... Press [ESC] anytime to return here! --- ");
  EXPECT_EQ(held.row(13, 5, 64),
            "First > I..........................INPUT terms of a NEW Mortgage");
  EXPECT_EQ(held.row(14, 10, 59), MENU_LINES[0].text);
  // The sixteenth character is the cursor's own cell at column 48: still blank, so the refused z
  // is not left on the screen.
  EXPECT_EQ(held.row(23, 33, 16), "Please select > ");
  EXPECT_EQ(held.row(24), std::string(80, ' '));
}

TEST(MainMenu, EscAtThePromptRedrawsTheMenu) {
  Session s;
  at_menu(s, {"Z", "Z", key::ESC});
  EXPECT_EQ(screen().cursor_col(), 48);
  EXPECT_EQ(s.row(21, 10, 59), MENU_LINES[7].text);
}

TEST(MainMenu, RestartLetterShowsTheStartScreenAndResetsEverything) {
  Session s;
  // No second ENTER follows, so the run ends with the start screen still waiting.
  s.keys({key::ENTER, "x"}).run();
  EXPECT_EQ(s.row(23, 22, 35), " Depress [ENTER] to start KESTRAM8 ") << s.dump();

  Session again("12-31-1993");
  again.keys({key::ENTER, "X", key::ENTER}).run();
  // The schedule is shared by the whole program, so the restart itself has to clear its ready
  // flag.
  EXPECT_FALSE(schedule.schedule_ready);
  EXPECT_EQ(again.row(8, 34, 10), "12-31-1993");
  EXPECT_EQ(again.row(9, 34, 10), "01-31-1994");
  EXPECT_EQ(again.row(13, 5, 7), "First >");
}

TEST(MainMenu, EndShowsTheExitScreenAndEnterEndsTheProgram) {
  Session s;
  // ESC, q and UP must not leave the exit screen: the input runs out there, whereas ENTER below
  // ends the program with its own outcome.
  s.keys({key::ENTER, "e", key::ESC, "q", key::UP}).run();
  EXPECT_EQ(s.outcome().end, ProgramEnd::input_closed);
  EXPECT_EQ(s.row(23, 24, 32), " Press [ENTER] to return to DOS ") << s.dump();
  EXPECT_EQ(s.colour_at(23, 24), palette::bar);

  Session ends;
  ends.keys({key::ENTER, "E", key::ENTER}).run();
  EXPECT_EQ(ends.outcome().end, ProgramEnd::exit_screen);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(ends.row_trimmed(r), "") << r;
}
