// Small screen helpers shared by every screen: centring, the prompt mark,
// the wait for ENTER, the quick-scan ruler and blanking the two bottom rows.
#pragma once

#include <string>
#include <string_view>

#include "shell/palette.h"

// 40 - length / 2, unrounded.
double center_column(std::string_view s);
// center_column rounded to a whole column, halves to even.
int centered_column(std::string_view s);
// tab_to the centred column and print s with no line end.
void center_message(std::string_view s);
// s centred on the given row, with no line end.
void center_on_row(int row, std::string_view s);
// The blinking prompt mark (">" unless told) at the cursor; back to normal.
void prompt_mark(std::string_view mark = ">");
// "Depress [ESC/ENTER] to continue." until ENTER; ESC enters the main menu.
void wait_continue();
void ruler_line(int row, int col);
void clear_bottom_rows();
// print_text cut at column 80: the text never runs on to the next row, so the
// last row of a region never scrolls it.
void print_within_row(std::string_view s);
// |text| centred on |row| in |colour| and cut to the row, drawn inside a
// one-row region of its own so that nothing can scroll; the cursor, its
// colour and the scrolling region stay as they were.
void show_aside(int row, std::string_view text, ColourPair colour);
// |text| made to fit |width| columns (more than 3) of one row: control
// characters (a path may hold any) shown as "?", and a text too long cut at
// its front ("..." then its end), so that its end stays in view.
std::string fit_keeping_end(std::string text, int width);
// A full-width bar in colour fg on bg on the given row, cursor left at column 1.
void paint_bar(int row, ColourPair colour);
// A white-on-red bar across the row with text centred on it; back to 7 on 1.
void title_bar(int row, std::string_view text);
