#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {
// What a user can type into a field (printable ASCII, from the blank to the
// tilde) is shown as itself, on a UTF-8 terminal and on any other.
TEST(Cp437, TypedCharactersShowAsThemselves) {
  for (const char typed : std::string(" 09AZaz~.,-/%$'&")) {
    SCOPED_TRACE(typed);
    const auto code = static_cast<unsigned char>(typed);
    EXPECT_EQ(cp437_to_unicode(code), static_cast<char32_t>(typed));
    EXPECT_EQ(cp437_ascii(code), typed);
    EXPECT_EQ(cp437_line_glyph(code), LineGlyph::none);
  }
}

// Bytes no key types and no screen draws: the control characters, DEL, and
// the code page's other pictures (shades, blocks, the single-line corners).
TEST(Cp437, OtherBytesShowAsAQuestionMark) {
  for (const int code : {0, 9, 27, 31, 127, 128, 176, 196, 218, 219, 255}) {
    SCOPED_TRACE(code);
    const auto ch = static_cast<unsigned char>(code);
    EXPECT_EQ(cp437_to_unicode(ch), U'?');
    EXPECT_EQ(cp437_ascii(ch), '?');
    EXPECT_EQ(cp437_line_glyph(ch), LineGlyph::none);
  }
}

// Which character each line glyph is, on a UTF-8 terminal and in curses'
// line drawing, the whole-screen tmux tests show (the start screen's frame,
// the arrows of the terms screen's help line, the quick-scan's vertical
// lines). Here: the screens' eleven line characters, each with a plain
// stand-in of its shape.
TEST(Cp437, LineCharactersStandInByTheirShape) {
  int lines = 0;
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<unsigned char>(code);
    const LineGlyph glyph = cp437_line_glyph(ch);
    if (glyph == LineGlyph::none) continue;
    SCOPED_TRACE(code);
    ++lines;
    char shape = '+';  // corners and tees
    if (glyph == LineGlyph::vertical) shape = '|';
    if (glyph == LineGlyph::horizontal) shape = '-';
    if (glyph == LineGlyph::up_arrow) shape = '^';
    if (glyph == LineGlyph::down_arrow) shape = 'v';
    EXPECT_EQ(cp437_ascii(ch), shape);
    EXPECT_GT(cp437_to_unicode(ch), U'\x7f');
  }
  EXPECT_EQ(lines, 11);
}

TEST(CellStyle, PcColoursInCursesOrderWithBrightAndBlinkingForms) {
  struct Case {
    int fg, bg;
    ColourDepth depth;
    bool can_blink;
    CellStyle style;
  };
  const auto S = ColourDepth::sixteen;
  const auto E = ColourDepth::eight;
  const auto N = ColourDepth::none;
  const std::vector<Case> cases = {
      // The program's pairs on a sixteen-colour terminal.
      {7, 1, S, true, {COLOR_WHITE, COLOR_BLUE, false, false, false}},
      {7, 4, S, true, {COLOR_WHITE, COLOR_RED, false, false, false}},
      {23, 1, S, true, {COLOR_WHITE, COLOR_BLUE, false, true, false}},
      {0, 7, S, true, {COLOR_BLACK, COLOR_WHITE, false, false, false}},
      {4, 2, S, true, {COLOR_RED, COLOR_GREEN, false, false, false}},
      {1, 3, S, true, {COLOR_BLUE, COLOR_CYAN, false, false, false}},
      {8, 3, S, true, {COLOR_BLACK + 8, COLOR_CYAN, false, false, false}},
      {6, 5, S, true, {COLOR_YELLOW, COLOR_MAGENTA, false, false, false}},
      {14, 0, S, true, {COLOR_YELLOW + 8, COLOR_BLACK, false, false, false}},
      {31, 6, S, true, {COLOR_WHITE + 8, COLOR_YELLOW, false, true, false}},
      // Eight colours: bright as bold.
      {8, 3, E, true, {COLOR_BLACK, COLOR_CYAN, true, false, false}},
      {15, 1, E, true, {COLOR_WHITE, COLOR_BLUE, true, false, false}},
      // No blink capability: reverse video marks the blinking cells.
      {23, 1, S, false, {COLOR_WHITE, COLOR_BLUE, false, false, true}},
      {23, 0, E, false, {COLOR_WHITE, COLOR_BLACK, false, false, true}},
      // Monochrome: reverse for the bars and the light cells; the blue
      // background and the black of a field being typed in are plain.
      {7, 1, N, true, {7, 0, false, false, false}},
      {7, 4, N, true, {7, 0, false, false, true}},
      {0, 7, N, true, {7, 0, false, false, true}},
      {23, 1, N, true, {7, 0, false, true, false}},
      {23, 1, N, false, {7, 0, false, false, true}},
      {7, 0, N, true, {7, 0, false, false, false}},
      {23, 0, N, true, {7, 0, false, true, false}},
      {23, 0, N, false, {7, 0, false, false, true}},
      {8, 3, N, true, {7, 0, true, false, true}},
      {1, 3, N, true, {7, 0, false, false, true}},
      {15, 1, N, true, {7, 0, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fg) + " on " + std::to_string(c.bg) + " depth " +
                 std::to_string(static_cast<int>(c.depth)) + (c.can_blink ? " blink" : ""));
    const CellStyle got = cell_style(c.fg, c.bg, c.depth, c.can_blink);
    EXPECT_EQ(got.fg, c.style.fg);
    EXPECT_EQ(got.bg, c.style.bg);
    EXPECT_EQ(got.bold, c.style.bold);
    EXPECT_EQ(got.blink, c.style.blink);
    EXPECT_EQ(got.reverse, c.style.reverse);
  }
}
}  // namespace
