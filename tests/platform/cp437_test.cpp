#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {
TEST(Cp437, FrameAndArrowCharactersMapToUnicodeLineDrawingAndAsciiStandIns) {
  struct Case {
    unsigned char code;
    char32_t unicode;
    LineGlyph line;
    char ascii;
  };
  const std::vector<Case> cases = {
      {201, U'\u2554', LineGlyph::top_left, '+'},    {205, U'\u2550', LineGlyph::horizontal, '-'},
      {187, U'\u2557', LineGlyph::top_right, '+'},   {186, U'\u2551', LineGlyph::vertical, '|'},
      {200, U'\u255A', LineGlyph::bottom_left, '+'}, {188, U'\u255D', LineGlyph::bottom_right, '+'},
      {204, U'\u2560', LineGlyph::left_tee, '+'},    {185, U'\u2563', LineGlyph::right_tee, '+'},
      {179, U'\u2502', LineGlyph::vertical, '|'},    {24, U'\u2191', LineGlyph::up_arrow, '^'},
      {25, U'\u2193', LineGlyph::down_arrow, 'v'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(cp437_to_unicode(c.code), c.unicode);
    EXPECT_EQ(cp437_line_glyph(c.code), c.line);
    EXPECT_EQ(cp437_ascii(c.code), c.ascii);
  }
}

TEST(Cp437, PrintableAsciiIsItselfAndEverythingElseIsAQuestionMark) {
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<unsigned char>(code);
    if (cp437_line_glyph(ch) != LineGlyph::none) continue;
    SCOPED_TRACE(code);
    const bool printable = code >= 32 && code <= 126;
    EXPECT_EQ(cp437_to_unicode(ch), printable ? static_cast<char32_t>(code) : U'?');
    EXPECT_EQ(cp437_ascii(ch), printable ? static_cast<char>(code) : '?');
  }
  // Only the eleven characters above draw as lines.
  int lines = 0;
  for (int code = 0; code < 256; ++code)
    lines += cp437_line_glyph(static_cast<unsigned char>(code)) != LineGlyph::none;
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
