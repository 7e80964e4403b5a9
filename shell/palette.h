// The program's colour pairs by name. Tests read screens with the same names
// (one letter each in an attribute map).
#pragma once

struct ColourPair {
  int fg;
  int bg;
};

namespace palette {
inline constexpr ColourPair normal{7, 1};     // white on blue: the screen itself
inline constexpr ColourPair bar{7, 4};        // white on red: title bars, highlights
inline constexpr ColourPair blinking{23, 1};  // the blinking prompt mark and markers
inline constexpr ColourPair label{1, 3};      // the terms screen's field labels
inline constexpr ColourPair value{0, 7};      // black on white: field values, final row
inline constexpr ColourPair entry{7, 0};      // white on black: text being entered
inline constexpr ColourPair warning{23, 0};   // the blinking wrong-date message
}  // namespace palette

void set_colour(ColourPair pair);
