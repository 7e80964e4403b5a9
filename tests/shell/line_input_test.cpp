#include "shell/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/session.h"

namespace {
constexpr int ROW = 20;
constexpr int COL = 10;
constexpr int SHOWN = 12;  // columns checked from the typing position

// What one call of line_input left behind. Row 20 is painted with dots in 7 on
// 4 first, so every cell the call wrote shows in `attrs`: 'n' for 7 on 1,
// 'b' for the blinking 23 on 1, 'r' for untouched.
struct Outcome {
  bool returned = false;  // false: the keys ran out while it waited
  LineInputResult result;
  std::string shown;
  std::string attrs;
  int bells = 0;
  std::string menu_row;  // row 23 once control is back at the main menu
};

Outcome enter(int max_length, std::initializer_list<std::string> keys) {
  Session s;
  s.prepare();
  s.keys(keys);
  Outcome out;
  const auto snapshot = [&] {
    out.result = line_input_result;
    out.bells = s.bells();
    out.shown = s.row(ROW, COL, SHOWN);
    for (int c = COL; c < COL + SHOWN; ++c) {
      const Colour colour = s.colour_at(ROW, c);
      out.attrs += colour == palette::normal ? 'n' : colour == palette::blinking ? 'b' : 'r';
    }
  };
  s.run_routine([&] {
    set_colour(7, 4);
    locate(ROW, 1);
    print_text(std::string(SCREEN_COLS, '.'));
    locate(ROW, COL);
    set_colour(7, 1);
    try {
      line_input(max_length);
      out.returned = true;
    } catch (const InputClosed&) {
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
  int max_length;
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
    const Outcome out = enter(c.max_length, c.keys);
    EXPECT_EQ(out.returned, c.returned) << c.what;
    EXPECT_EQ(out.result.entry_text, c.entry_text) << c.what;
    if (c.returned) {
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

TEST(LineInput, EntriesEndedByEnter) {
  expect_cases({
      {"a number and the blank after it",
       -7,
       {"11.875", ENTER},
       true,
       "11.875",
       CR,
       0,
       "11.875 .....",
       "nnnnnnnrrrrr",
       0},
      {"a second comma is ignored",
       -10,
       {"1,2,3", ENTER},
       true,
       "1,23",
       CR,
       0,
       "1,23      ..",
       "nnnnnnnnnnrr",
       0},
      {"a removed sign may be typed again",
       -10,
       {"-", BS, "-", ENTER},
       true,
       "-",
       CR,
       0,
       "-         ..",
       "nnnnnnnnnnrr",
       0},
      {"one sign allowance for + and -, anywhere",
       -6,
       {"+1-2+3", ENTER},
       true,
       "+123",
       CR,
       0,
       "+123  ......",
       "nnnnnnrrrrrr",
       0},
      {"a second point is ignored",
       -6,
       {"1..2", ENTER},
       true,
       "1.2",
       CR,
       0,
       "1.2   ......",
       "nnnnnnrrrrrr",
       0},
      {"numeric mode ignores letters, blanks and other keys",
       -4,
       {"a", " ", "*", "e", "/", "\x01", "5", ENTER},
       true,
       "5",
       CR,
       0,
       "5   ........",
       "nnnnrrrrrrrr",
       0},
      {"any character from blank to z",
       8,
       {"180* Az", ENTER},
       true,
       "180* Az",
       CR,
       0,
       "180* Az ....",
       "nnnnnnnnrrrr",
       0},
      {"characters outside blank to z are ignored",
       4,
       {"{", "~", "\x7f", "\t", "\x01", "\x80", "a", ENTER},
       true,
       "a",
       CR,
       0,
       "a   ........",
       "nnnnrrrrrrrr",
       0},
      {"extended keys other than the six are ignored",
       -3,
       {key::LEFT, key::RIGHT, key::INSERT, key::DELETE, key::F1, "5", ENTER},
       true,
       "5",
       CR,
       0,
       "5  .........",
       "nnnrrrrrrrrr",
       0},
      {"Backspace with nothing held does nothing",
       5,
       {BS, "x", ENTER},
       true,
       "x",
       CR,
       0,
       "x    .......",
       "nnnnnrrrrrrr",
       0},
      {"ENTER blanks the blinking removed characters",
       5,
       {"abc", BS, BS, "d", ENTER},
       true,
       "ad",
       CR,
       0,
       "ad   .......",
       "nnnnnrrrrrrr",
       0},
      {"a full entry gets no blanks",
       -3,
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

TEST(LineInput, EnterWithNothingHeldWritesNothing) {
  expect_cases({
      {"numeric", -7, {ENTER}, true, CR, CR, 0, "............", "rrrrrrrrrrrr", 0},
      {"one-key mode", 1, {ENTER}, true, CR, CR, 0, "............", "rrrrrrrrrrrr", 0},
      {"everything removed again",
       5,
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

TEST(LineInput, TheLimitRefusesWithTheBell) {
  expect_cases({
      {"a point refused at the limit, accepted after a Backspace",
       -7,
       {"1234567", ".", BS, ".", ENTER},
       true,
       "123456.",
       CR,
       0,
       "123456......",
       "nnnnnnnrrrrr",
       1},
      {"a refused sign keeps its allowance",
       -3,
       {"123", "-", BS, "-", ENTER},
       true,
       "12-",
       CR,
       0,
       "12-.........",
       "nnnrrrrrrrrr",
       1},
      {"a ninth character with 8",
       8,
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

TEST(LineInput, OneKeyMode) {
  expect_cases({
      {"the key is taken at once and not shown",
       1,
       {"d"},
       true,
       "",
       "d",
       0,
       " ...........",
       "nrrrrrrrrrrr",
       0},
      {"0 counts as 1", 0, {"q"}, true, "", "q", 0, " ...........", "nrrrrrrrrrrr", 0},
      {"-1 takes number keys only",
       -1,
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

TEST(LineInput, NavigationKeys) {
  expect_cases({
      {"Up keeps the entry on the screen",
       -7,
       {"12", key::UP},
       true,
       "12",
       key::UP,
       -2,
       "12..........",
       "nnrrrrrrrrrr",
       0},
      {"PgUp", 5, {key::PGUP}, true, "", key::PGUP, -2, "............", "rrrrrrrrrrrr", 0},
      {"Down", 5, {key::DOWN}, true, "", key::DOWN, 2, "............", "rrrrrrrrrrrr", 0},
      {"PgDn", -5, {key::PGDN}, true, "", key::PGDN, 2, "............", "rrrrrrrrrrrr", 0},
      {"Home", 1, {key::HOME}, true, "", key::HOME, -10, "............", "rrrrrrrrrrrr", 0},
      {"End", 8, {"ab", key::END}, true, "ab", key::END, 10, "ab..........", "nnrrrrrrrrrr", 0},
  });
}

TEST(LineInput, BackspaceLeavesTheRemovedCharacterBlinking) {
  expect_cases({
      {"a, b, c, two Backspaces, d",
       5,
       {"abc", BS, BS, "d"},
       false,
       "ad",
       "",
       0,
       "adc.........",
       "nnbrrrrrrrrr",
       0},
      {"the next character overwrites it",
       -5,
       {"12", BS, "3"},
       false,
       "13",
       "",
       0,
       "13..........",
       "nnrrrrrrrrrr",
       0},
  });
}

TEST(LineInput, EchoesInTheCurrentColourAndRestoresWhiteOnBlueAfterBackspace) {
  Session s;
  s.prepare();
  s.keys({"ab", BS});
  s.run_routine([] {
    locate(ROW, COL);
    set_colour(7, 4);
    line_input(4);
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
    line_input(6);
  });
  EXPECT_EQ(s.row(ROW, 76, 5), "abcde");
  EXPECT_EQ(s.colour_at(ROW, 80), palette::blinking);
  EXPECT_EQ(s.colour_at(ROW, 79), palette::normal);
  EXPECT_EQ(screen().cursor_row(), ROW);
  EXPECT_EQ(screen().cursor_col(), 80);
  EXPECT_FALSE(screen().move_pending());
}

TEST(LineInput, EscapeAbandonsTheCallerForTheMainMenu) {
  struct Case {
    int max_length;
    std::initializer_list<std::string> keys;
  };
  for (const Case& c :
       {Case{-7, {"1", key::ESC}}, Case{5, {"ab", BS, key::ESC}}, Case{1, {key::ESC}}}) {
    const Outcome out = enter(c.max_length, c.keys);
    EXPECT_FALSE(out.returned) << c.max_length;
    EXPECT_NE(out.menu_row.find("Please select"), std::string::npos) << c.max_length;
  }
}

TEST(LineInput, ResultsAreResetOnEveryCall) {
  Session s;
  s.prepare();
  s.keys({"12", key::UP, "7"});
  LineInputResult second;
  s.run_routine([&] {
    locate(ROW, COL);
    line_input(5);
    line_input(1);
    second = line_input_result;
  });
  EXPECT_EQ(second.entry_text, "");
  EXPECT_EQ(second.last_key, "7");
  EXPECT_EQ(second.nav_request, 0);
}
