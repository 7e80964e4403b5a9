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

// The schedule's rows and year lines on the screen, and its totals bars.
inline constexpr ColourPair schedule_row{4, 2};  // red on green
inline constexpr ColourPair totals_bar{8, 3};    // dark grey on cyan
}  // namespace palette

void set_colour(ColourPair pair);
