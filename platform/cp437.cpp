#include "platform/cp437.h"

// Only curses' colour numbers are used here; the function-like macros are
// kept out.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {
struct Glyph {
  unsigned char code;
  char32_t unicode;
  LineGlyph line;
  char ascii;
};

// The characters the program draws outside printable ASCII: the double-line
// frame of the start and exit screens, the single vertical line and the
// arrows.
constexpr Glyph GLYPHS[] = {
    {24, U'\u2191', LineGlyph::up_arrow, '^'},      {25, U'\u2193', LineGlyph::down_arrow, 'v'},
    {179, U'\u2502', LineGlyph::vertical, '|'},     {185, U'\u2563', LineGlyph::right_tee, '+'},
    {186, U'\u2551', LineGlyph::vertical, '|'},     {187, U'\u2557', LineGlyph::top_right, '+'},
    {188, U'\u255D', LineGlyph::bottom_right, '+'}, {200, U'\u255A', LineGlyph::bottom_left, '+'},
    {201, U'\u2554', LineGlyph::top_left, '+'},     {204, U'\u2560', LineGlyph::left_tee, '+'},
    {205, U'\u2550', LineGlyph::horizontal, '-'},
};

const Glyph* find_glyph(unsigned char ch) {
  for (const Glyph& g : GLYPHS) {
    if (g.code == ch) return &g;
  }
  return nullptr;
}

bool printable_ascii(unsigned char ch) {
  return ch >= 32 && ch <= 126;
}

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey) to the curses colour of the same hue.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int PC_BLACK = 0;
constexpr int PC_BLUE = 1;
}  // namespace

char32_t cp437_to_unicode(unsigned char ch) {
  if (printable_ascii(ch)) return ch;
  const Glyph* g = find_glyph(ch);
  return g != nullptr ? g->unicode : U'?';
}

LineGlyph cp437_line_glyph(unsigned char ch) {
  const Glyph* g = find_glyph(ch);
  return g != nullptr ? g->line : LineGlyph::none;
}

char cp437_ascii(unsigned char ch) {
  if (printable_ascii(ch)) return static_cast<char>(ch);
  const Glyph* g = find_glyph(ch);
  return g != nullptr ? g->ascii : '?';
}

CellStyle cell_style(int fg, int bg, ColourDepth depth, bool can_blink) {
  CellStyle style;
  const bool blinking = fg >= 16;
  fg %= 16;
  bg %= 8;
  const bool bright = fg >= 8;
  if (depth == ColourDepth::none) {
    style.bold = bright;
    // The dark backgrounds (the program's blue, and the black of a field
    // being typed in) show as the terminal's normal video; the bars and the
    // light value cells stand out in reverse.
    style.reverse = bg != PC_BLUE && bg != PC_BLACK;
  } else {
    style.fg = static_cast<short>(CURSES_COLOUR[fg % 8] +
                                  (bright && depth == ColourDepth::sixteen ? 8 : 0));
    style.bg = CURSES_COLOUR[bg];
    style.bold = bright && depth == ColourDepth::eight;
  }
  if (blinking) {
    if (can_blink) {
      style.blink = true;
    } else if (style.reverse) {
      style.bold = true;
    } else {
      style.reverse = true;
    }
  }
  return style;
}
