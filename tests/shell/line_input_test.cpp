/*
 * Feeds queued keys to line_input and compares both what it returns and what it leaves on the
 * screen. The tables of cases go through expect_cases to enter, which paints a row, calls
 * line_input once in a session of its own and records the outcome while the routine is still
 * running. That order matters, because the main menu takes over the screen afterwards. Tests that
 * look at the cursor, the caller's colour or two calls in a row set up their own session instead.
 */
#include "shell/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/session.h"

namespace {
LineRequest text(int length) {
  return {InputKind::text, length};
}
LineRequest number(int length) {
  return {InputKind::number, length};
}
const LineRequest ONE_KEY{InputKind::one_key};
const LineRequest ONE_NUMBER_KEY{InputKind::one_number_key};

constexpr int ROW = 20;
constexpr int COL = 10;
// Two columns more than the longest entry in the tables, which is 10, so a blank written past the
// end of a field would show.
constexpr int SHOWN = 12;  // columns checked from the typing position

// What one call of line_input left behind. Row 20 is painted with dots in 7 on
// 4 first, so every cell the call wrote shows in `attrs`: 'n' for 7 on 1,
// 'b' for the blinking 23 on 1, 'r' for untouched.
struct Outcome {
  bool returned = false;  // false: the keys ran out while it waited
  LineInput result;
  std::string shown;
  std::string attrs;
  int bells = 0;
  std::string menu_row;  // row 23 once control is back at the main menu
};

Outcome enter(const LineRequest& request, std::initializer_list<std::string> keys) {
  Session s;
  s.prepare();
  s.keys(keys);
  Outcome out;
  // Runs inside the routine, before the menu can change the row. It appends to attrs, so it may
  // run only once per outcome; the rethrow below keeps the second call from following the first.
  const auto snapshot = [&] {
    out.bells = s.bells();
    out.shown = s.row(ROW, COL, SHOWN);
    for (int c = COL; c < COL + SHOWN; ++c) {
      const Colour colour = s.colour_at(ROW, c);
      out.attrs += colour == palette::normal ? 'n' : colour == palette::blinking ? 'b' : 'r';
    }
  };
  s.run_routine([&] {
    // The dots need a colour other than the 7 on 1 set for typing: a typed point looks like a
    // painted dot, and only attrs tells them apart. After 123456. the seventh cell is 'n' and the
    // eighth 'r'.
    set_colour(7, 4);
    locate(ROW, 1);
    print_text(std::string(SCREEN_COLS, '.'));
    locate(ROW, COL);
    set_colour(7, 1);
    try {
      out.result = line_input(request);
      out.returned = true;
    } catch (const InputClosed&) {
      // Keys that run out in mid-entry still leave a screen worth recording; the exception then
      // goes on to end the routine.
      snapshot();
      throw;
    }
    snapshot();
  });
  out.menu_row = s.row(23);
  return out;
}

struct Case {
  const char* what;
  LineRequest request;
  // An initializer_list does not own its strings, and copying a Case does not copy them. They last
  // for the full expression that builds the table, so tables are passed straight to expect_cases
  // and not stored first.
  std::initializer_list<std::string> keys;
  bool returned;
  std::string entry_text;
  std::string last_key;
  int nav_request;
  std::string shown;
  std::string attrs;
  int bells;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Outcome out = enter(c.request, c.keys);
    EXPECT_EQ(out.returned, c.returned) << c.what;
    // Without a return the result still holds its initial values, so only the screen and the bells
    // can be compared.
    if (c.returned) {
      EXPECT_EQ(out.result.entry_text, c.entry_text) << c.what;
      EXPECT_EQ(out.result.last_key, c.last_key) << c.what;
      EXPECT_EQ(out.result.nav_request, c.nav_request) << c.what;
    }
    EXPECT_EQ(out.shown, c.shown) << c.what;
    EXPECT_EQ(out.attrs, c.attrs) << c.what;
    EXPECT_EQ(out.bells, c.bells) << c.what;
  }
}

const std::string ENTER = key::ENTER;
const std::string BS = key::BACKSPACE;
const std::string CR = "\r";
}  // namespace

// ENTER pads the entry with blanks up to its length: 11.875 in a field of 7 gets one blank, hence
// seven 'n' cells, and 123 in a field of 3 gets none. The padding also wipes removed characters
// that still blink. Keys that don't fit the kind of entry are dropped without a bell, so 1,2,3 is
// held as 1,23.
TEST(LineInput, EntriesEndedByEnter) {
  expect_cases({
      {"a number and the blank after it",
       number(7),
       {"11.875", ENTER},
       true,
       "11.875",
       CR,
       0,
       "11.875 .....",
       "nnnnnnnrrrrr",
       0},
      {"a second comma is ignored",
       number(10),
       {"1,2,3", ENTER},
       true,
       "1,23",
       CR,
       0,
       "1,23      ..",
       "nnnnnnnnnnrr",
       0},
      {"a removed sign may be typed again",
       number(10),
       {"-", BS, "-", ENTER},
       true,
       "-",
       CR,
       0,
       "-         ..",
       "nnnnnnnnnnrr",
       0},
      {"one sign allowance for + and -, anywhere",
       number(6),
       {"+1-2+3", ENTER},
       true,
       "+123",
       CR,
       0,
       "+123  ......",
       "nnnnnnrrrrrr",
       0},
      {"a second point is ignored",
       number(6),
       {"1..2", ENTER},
       true,
       "1.2",
       CR,
       0,
       "1.2   ......",
       "nnnnnnrrrrrr",
       0},
      {"numeric mode ignores letters, blanks and other keys",
       number(4),
       {"a", " ", "*", "e", "/", "\x01", "5", ENTER},
       true,
       "5",
       CR,
       0,
       "5   ........",
       "nnnnrrrrrrrr",
       0},
      {"any character from blank to z",
       text(8),
       {"180* Az", ENTER},
       true,
       "180* Az",
       CR,
       0,
       "180* Az ....",
       "nnnnnnnnrrrr",
       0},
      {"characters outside blank to z are ignored",
       text(4),
       {"{", "~", "\x7f", "\t", "\x01", "\x80", "a", ENTER},
       true,
       "a",
       CR,
       0,
       "a   ........",
       "nnnnrrrrrrrr",
       0},
      {"extended keys other than the six are ignored",
       number(3),
       {key::LEFT, key::RIGHT, key::INSERT, key::DELETE, key::F1, "5", ENTER},
       true,
       "5",
       CR,
       0,
       "5  .........",
       "nnnrrrrrrrrr",
       0},
      {"Backspace with nothing held does nothing",
       text(5),
       {BS, "x", ENTER},
       true,
       "x",
       CR,
       0,
       "x    .......",
       "nnnnnrrrrrrr",
       0},
      {"ENTER blanks the blinking removed characters",
       text(5),
       {"abc", BS, BS, "d", ENTER},
       true,
       "ad",
       CR,
       0,
       "ad   .......",
       "nnnnnrrrrrrr",
       0},
      {"a full entry gets no blanks",
       number(3),
       {"123", ENTER},
       true,
       "123",
       CR,
       0,
       "123.........",
       "nnnrrrrrrrrr",
       0},
  });
}

// With nothing held, entry_text is the carriage return itself and not an empty string, which sets
// a bare ENTER apart from a navigation key. No padding is written either, so after ab and two
// Backspaces both letters stay on the screen, blinking.
TEST(LineInput, EnterWithNothingHeldWritesNothing) {
  expect_cases({
      {"numeric", number(7), {ENTER}, true, CR, CR, 0, "............", "rrrrrrrrrrrr", 0},
      {"one-key mode", ONE_KEY, {ENTER}, true, CR, CR, 0, "............", "rrrrrrrrrrrr", 0},
      {"everything removed again",
       text(5),
       {"ab", BS, BS, ENTER},
       true,
       CR,
       CR,
       0,
       "ab..........",
       "bbrrrrrrrrrr",
       0},
  });
}

// Each character refused for lack of room rings once: 123456789 and then x in a field of 8 give
// two bells. A refused point or sign does not use up its one allowance, so it is accepted once
// Backspace has made room.
TEST(LineInput, TheLimitRefusesWithTheBell) {
  expect_cases({
      {"a point refused at the limit, accepted after a Backspace",
       number(7),
       {"1234567", ".", BS, ".", ENTER},
       true,
       "123456.",
       CR,
       0,
       "123456......",
       "nnnnnnnrrrrr",
       1},
      {"a refused sign keeps its allowance",
       number(3),
       {"123", "-", BS, "-", ENTER},
       true,
       "12-",
       CR,
       0,
       "12-.........",
       "nnnrrrrrrrrr",
       1},
      {"a ninth character with 8",
       text(8),
       {"123456789", "x", ENTER},
       true,
       "12345678",
       CR,
       0,
       "12345678....",
       "nnnnnnnnrrrr",
       2},
  });
}

// The key comes back in last_key while entry_text stays empty, and one blank is written where it
// would have been echoed. A sign counts as a number key; the letter before it is skipped without a
// bell.
TEST(LineInput, OneKeyMode) {
  expect_cases({
      {"the key is taken at once and not shown",
       ONE_KEY,
       {"d"},
       true,
       "",
       "d",
       0,
       " ...........",
       "nrrrrrrrrrrr",
       0},
      {"one number key: number keys only",
       ONE_NUMBER_KEY,
       {"a", "+"},
       true,
       "",
       "+",
       0,
       " ...........",
       "nrrrrrrrrrrr",
       0},
  });
}

// These keys return at once with whatever is held and write no padding. The request is -2 for Up
// and PgUp, 2 for Down and PgDn, -10 for Home and 10 for End.
TEST(LineInput, NavigationKeys) {
  expect_cases({
      {"Up keeps the entry on the screen",
       number(7),
       {"12", key::UP},
       true,
       "12",
       key::UP,
       -2,
       "12..........",
       "nnrrrrrrrrrr",
       0},
      {"PgUp", text(5), {key::PGUP}, true, "", key::PGUP, -2, "............", "rrrrrrrrrrrr", 0},
      {"Down", text(5), {key::DOWN}, true, "", key::DOWN, 2, "............", "rrrrrrrrrrrr", 0},
      {"PgDn", number(5), {key::PGDN}, true, "", key::PGDN, 2, "............", "rrrrrrrrrrrr", 0},
      {"Home", ONE_KEY, {key::HOME}, true, "", key::HOME, -10, "............", "rrrrrrrrrrrr", 0},
      {"End",
       text(8),
       {"ab", key::END},
       true,
       "ab",
       key::END,
       10,
       "ab..........",
       "nnrrrrrrrrrr",
       0},
  });
}

// Up ends each entry and writes nothing, so the screen shows it as typed.
// At a prompt that stands alone the six navigation keys do nothing at all.
TEST(LineInput, NavigationKeysIgnoredWhereThePromptStandsAlone) {
  // The ignored keys neither ring nor disturb the entry: Backspace after End still removes the b,
  // and ENTER then pads the a with eight blanks to the length of 9.
  expect_cases({
      {"a number entry reads on past them",
       {InputKind::number, 3, Navigation::ignored},
       {"1", key::UP, key::DOWN, key::PGUP, key::PGDN, key::HOME, key::END, "2", ENTER},
       true,
       "12",
       CR,
       0,
       "12 .........",
       "nnnrrrrrrrrr",
       0},
      {"a text entry keeps its Backspace",
       {InputKind::text, 9, Navigation::ignored},
       {"ab", key::END, BS, ENTER},
       true,
       "a",
       CR,
       0,
       "a        ...",
       "nnnnnnnnnrrr",
       0},
  });
}

// Two Backspaces after abc leave b and c blinking with the cursor on b; d then replaces b in the
// normal colour, which gives adc with only c blinking. Ending with ENTER would pad over the c and
// hide this.
TEST(LineInput, BackspaceLeavesTheRemovedCharacterBlinking) {
  expect_cases({
      {"a, b, c, two Backspaces, d",
       text(5),
       {"abc", BS, BS, "d", key::UP},
       true,
       "ad",
       key::UP,
       -2,
       "adc.........",
       "nnbrrrrrrrrr",
       0},
      {"the next character overwrites it",
       number(5),
       {"12", BS, "3", key::UP},
       true,
       "13",
       key::UP,
       -2,
       "13..........",
       "nnrrrrrrrrrr",
       0},
  });
}

// The keys run out after the Backspace, so the checks see the screen in mid-entry. The a keeps the
// caller's 7 on 4, but the colour left behind is 7 on 1, not the caller's.
TEST(LineInput, EchoesInTheCurrentColourAndRestoresWhiteOnBlueAfterBackspace) {
  Session s;
  s.prepare();
  s.keys({"ab", BS});
  s.run_routine([] {
    locate(ROW, COL);
    set_colour(7, 4);
    line_input(text(4));
  });
  EXPECT_EQ(s.colour_at(ROW, COL), palette::bar);
  EXPECT_EQ(s.colour_at(ROW, COL + 1), palette::blinking);
  EXPECT_TRUE(screen().colour() == (Colour{7, 1}));
  EXPECT_EQ(screen().cursor_col(), COL + 1);
}

// The last character of a full row leaves the cursor in column 80 with the
// move pending; Backspace must bring back that very character.
TEST(LineInput, BackspaceAfterTheLastColumnOfTheRow) {
  Session s;
  s.prepare();
  s.keys({"abcde", BS});
  s.run_routine([] {
    locate(ROW, 76);
    set_colour(7, 1);
    line_input(text(6));
  });
  // Five characters from column 76 end exactly in column 80. Stepping one column left from there
  // would make the d in column 79 blink instead of the e, hence the check on both cells.
  EXPECT_EQ(s.row(ROW, 76, 5), "abcde");
  EXPECT_EQ(s.colour_at(ROW, 80), palette::blinking);
  EXPECT_EQ(s.colour_at(ROW, 79), palette::normal);
  EXPECT_EQ(screen().cursor_row(), ROW);
  EXPECT_EQ(screen().cursor_col(), 80);
  EXPECT_FALSE(screen().move_pending());
}

TEST(LineInput, EscapeAbandonsTheCallerForTheMainMenu) {
  struct Case {
    const char* what;
    LineRequest request;
    std::initializer_list<std::string> keys;
  };
  for (const Case& c :
       {Case{"number", number(7), {"1", key::ESC}}, Case{"text", text(5), {"ab", BS, key::ESC}},
        Case{"one key", ONE_KEY, {key::ESC}},
        Case{"navigation ignored",
             {InputKind::number, 3, Navigation::ignored},
             {key::UP, key::ESC}}}) {
    const Outcome out = enter(c.request, c.keys);
    // Running out of keys would also leave this false, so the menu's prompt on row 23 is needed to
    // show that ESC led there.
    EXPECT_FALSE(out.returned) << c.what;
    EXPECT_NE(out.menu_row.find("Please select"), std::string::npos) << c.what;
  }
}

// Both calls share one session, and the first ends with 12 held and a request of -2. Anything
// carried over would show in the second result, which must hold the 7 alone.
TEST(LineInput, ResultsAreResetOnEveryCall) {
  Session s;
  s.prepare();
  s.keys({"12", key::UP, "7"});
  LineInput second;
  s.run_routine([&] {
    locate(ROW, COL);
    line_input(text(5));
    second = line_input(ONE_KEY);
  });
  EXPECT_EQ(second.entry_text, "");
  EXPECT_EQ(second.last_key, "7");
  EXPECT_EQ(second.nav_request, 0);
}
