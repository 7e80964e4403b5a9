// Text and number conversion: how numbers are shown in lists and read back.
#pragma once

#include <string>
#include <string_view>

// Shortest decimal text: a leading blank unless negative, no trailing zeros,
// no zero before the point; 7 significant digits for single precision, 16 for
// double precision.
std::string number_text(double x);
std::string number_text(float x);
inline std::string number_text(int x) {
  return number_text(static_cast<double>(x));
}

// The value of the longest leading part of s that reads as a number:
// blanks, an optional sign, digits, one optional point and digits.
double text_value(std::string_view s);

// A real made whole: nearest whole number, halves to the even neighbour.
long whole_number(double x);

// Upper-casing changes a-z only.
std::string upper_case(std::string_view s);
