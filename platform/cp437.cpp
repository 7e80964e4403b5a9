#include "platform/cp437.h"

// Only curses' constants are used here (key codes and colour numbers); the
// function-like macros are kept out.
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

std::string extended(int scan_code) {
  return std::string(1, '\0') + static_cast<char>(scan_code);
}

struct ExtendedKey {
  int curses_key;
  int scan_code;
};

// Cursor and editing keys, with the keypad's own codes where a terminal sends
// them (A1 Home, A3 PgUp, B2 the centre, C1 End, C3 PgDn; Find and Select
// stand for Home and End on VT220-style keyboards).
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {KEY_HOME, 71}, {KEY_A1, 71},     {KEY_FIND, 71}, {KEY_UP, 72},    {KEY_PPAGE, 73},
    {KEY_A3, 73},   {KEY_LEFT, 75},   {KEY_B2, 76},   {KEY_RIGHT, 77}, {KEY_END, 79},
    {KEY_C1, 79},   {KEY_SELECT, 79}, {KEY_DOWN, 80}, {KEY_NPAGE, 81}, {KEY_C3, 81},
    {KEY_IC, 82},   {KEY_DC, 83},     {KEY_BTAB, 15},
};

constexpr KeypadSequence APPLICATION_KEYPAD[] = {
    {"\033Op", KEY_IC},   {"\033Oq", KEY_C1}, {"\033Or", KEY_DOWN},  {"\033Os", KEY_C3},
    {"\033Ot", KEY_LEFT}, {"\033Ou", KEY_B2}, {"\033Ov", KEY_RIGHT}, {"\033Ow", KEY_A1},
    {"\033Ox", KEY_UP},   {"\033Oy", KEY_A3}, {"\033On", KEY_DC},    {"\033OM", KEY_ENTER},
    {"\033Ok", '+'},      {"\033Om", '-'},    {"\033Oj", '*'},       {"\033Oo", '/'},
    {"\033Ol", ','},
};

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey) to the curses colour of the same hue.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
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

std::string decode_key(int key) {
  switch (key) {
    case KEY_BACKSPACE:
    case 8:
    case 127:
      return "\b";
    // A line feed (Ctrl-J, or the second half of a pasted CR LF) is no ENTER.
    case KEY_ENTER:
    case '\r':
      return "\r";
    default:
      break;
  }
  // NUL would read as the first half of an extended key; bytes above 127 are
  // pieces of characters the PC keyboard cannot type.
  if (key >= 1 && key <= 127) return std::string(1, static_cast<char>(key));
  for (const ExtendedKey& k : EXTENDED_KEYS) {
    if (k.curses_key == key) return extended(k.scan_code);
  }
  // F1-F10 are scan codes 59-68, F11 and F12 133 and 134.
  for (int n = 1; n <= 12; ++n) {
    if (key == KEY_F(n)) return extended(n <= 10 ? 58 + n : 122 + n);
  }
  return "";
}

std::span<const KeypadSequence> application_keypad() {
  return APPLICATION_KEYPAD;
}

CellStyle cell_style(int fg, int bg, ColourDepth depth, bool can_blink) {
  CellStyle style;
  const bool blinking = fg >= 16;
  fg %= 16;
  bg %= 8;
  const bool bright = fg >= 8;
  if (depth == ColourDepth::none) {
    style.bold = bright;
    style.reverse = bg != PC_BLUE;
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
