// Month lengths and the two-digit pieces of printed dates.
#pragma once

#include <string>

// 31, 28, 31, 30, ... February is always 28 here; callers add the leap day.
int days_in_month(int m);
// Every year divisible by 4 is a leap year, 1900 and 2100 included.
inline bool is_leap_year(int year) {
  return year % 4 == 0;
}
// Length of a month with the leap day applied.
int month_length(int m, int year);
std::string two_digits(int n);
std::string month_prefix(int m);
// "January" to "December"; a month outside 1 to 12 is taken as the nearest.
std::string month_name(int m);
