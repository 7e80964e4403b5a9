// The terminal back end's pure tables: code page 437 characters and the PC
// colours. Nothing here calls curses, so the tables can be checked without a
// terminal.
#pragma once

#include <string>

// The Unicode character a code page 437 byte stands for on screen: the
// printable ASCII range as itself, the frame's box-drawing characters and the
// arrows; anything else as '?'.
char32_t cp437_to_unicode(unsigned char ch);

// The line-drawing glyph for a terminal without UTF-8, where curses' own
// alternate character set draws the frame.
enum class LineGlyph {
  none,  // not a line-drawing character: draw cp437_ascii(ch)
  vertical,
  horizontal,
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  left_tee,   // a vertical line with a branch to the right
  right_tee,  // a vertical line with a branch to the left
  up_arrow,
  down_arrow,
};
LineGlyph cp437_line_glyph(unsigned char ch);

// A plain ASCII stand-in for every byte: printable ASCII as itself, lines
// and corners as '|', '-' and '+', arrows as '^' and 'v', anything else '?'.
char cp437_ascii(unsigned char ch);

// What a terminal can show of the PC colours.
enum class ColourDepth {
  none,     // monochrome: reverse video marks the coloured and light backgrounds
  eight,    // eight colours: bright foregrounds as bold
  sixteen,  // at least sixteen: bright foregrounds as colours 8-15
};

// How one PC attribute is drawn: a curses foreground and background colour
// (unused when the depth is none) and the video attributes.
struct CellStyle {
  short fg = 7;
  short bg = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// fg 0-15 with 16 added for blinking, bg 0-7, as the screen model holds them.
// Without a blink capability a blinking cell is drawn in reverse video so the
// typing markers still stand out.
CellStyle cell_style(int fg, int bg, ColourDepth depth, bool can_blink);
