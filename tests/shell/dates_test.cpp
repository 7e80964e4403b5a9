/*
 * Checks the calendar arithmetic against fixed tables: month lengths, leap years, day numbers and
 * two-digit text. The leap rule is year divisible by 4 with no exception for centuries, so 1900
 * and 2100 have a 29 February, and the day numbers must count it too. Each table row is
 * independent, and a failure prints its input.
 */
#include "shell/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Dates, MonthLengths) {
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(days_in_month(m), lengths[m - 1]) << m;
    // 1991 is not a multiple of 4, so the length for that year must equal the one taken without a
    // year.
    EXPECT_EQ(month_length(m, 1991), lengths[m - 1]) << m;
  }
}

TEST(Dates, EveryFourthYearIsALeapYear) {
  struct Case {
    int year;
    int february;
  };
  const std::vector<Case> cases = {{1992, 29}, {1900, 29}, {2000, 29}, {2100, 29}, {1904, 29},
                                   {1991, 28}, {1993, 28}, {1994, 28}, {2101, 28}};
  for (const Case& c : cases) {
    EXPECT_EQ(month_length(2, c.year), c.february) << c.year;
    EXPECT_EQ(is_leap_year(c.year), c.february == 29) << c.year;
    // The leap day may lengthen February only.
    EXPECT_EQ(month_length(1, c.year), 31) << c.year;
    EXPECT_EQ(month_length(4, c.year), 30) << c.year;
  }
  EXPECT_EQ(days_in_month(2), 28);
}

// Days between two dates are the difference of their numbers, through month
// ends, year ends and the leap days of 1900 and 2100 (leap years here).
TEST(Dates, DayNumbersCountTheDaysBetween) {
  struct Case {
    int from[3];
    int to[3];
    long days;
  };
  // 1992-01-01 to 1992-03-01 is 31 + 29 = 60; a later first date gives a negative count, -(28 +
  // 31) = -59.
  const std::vector<Case> cases = {
      {{1992, 1, 1}, {1992, 3, 1}, 60},    {{1991, 1, 1}, {1991, 3, 1}, 59},
      {{1999, 12, 31}, {2000, 1, 1}, 1},   {{2100, 2, 28}, {2100, 3, 1}, 2},
      {{1900, 1, 1}, {1901, 1, 1}, 366},   {{1901, 1, 1}, {1902, 1, 1}, 365},
      {{1, 1, 1}, {5, 1, 1}, 4 * 365 + 1}, {{1992, 4, 7}, {1992, 4, 7}, 0},
      {{2027, 3, 31}, {2027, 1, 31}, -59},
  };
  for (const Case& c : cases) {
    // Only differences are compared, so the day that numbering starts from is left open.
    EXPECT_EQ(day_number(c.to[0], c.to[1], c.to[2]) - day_number(c.from[0], c.from[1], c.from[2]),
              c.days)
        << c.from[0] << "-" << c.from[1] << "-" << c.from[2] << " to " << c.to[0] << "-" << c.to[1]
        << "-" << c.to[2];
  }
}

TEST(Dates, TwoDigits) {
  struct Case {
    int n;
    std::string text;
  };
  // From 100 up only the last two digits remain: 1992 gives "92", 2007 keeps its zero as "07".
  const std::vector<Case> cases = {{0, "00"},   {7, "07"},    {10, "10"},   {31, "31"},  {99, "99"},
                                   {100, "00"}, {1992, "92"}, {2000, "00"}, {2007, "07"}};
  for (const Case& c : cases) EXPECT_EQ(two_digits(c.n), c.text) << c.n;
}

TEST(Dates, MonthPrefix) {
  EXPECT_EQ(month_prefix(1), "01/");
  EXPECT_EQ(month_prefix(9), "09/");
  EXPECT_EQ(month_prefix(10), "10/");
  EXPECT_EQ(month_prefix(12), "12/");
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(month_prefix(m), two_digits(m) + "/") << m;
}
