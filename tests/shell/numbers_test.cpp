/*
 * Pins how numbers become text, how text is read back as a number, how halves round to whole
 * numbers and how letters are upper-cased. The tests share no state. number_text is called with
 * double, float and int arguments, and the argument's type decides how many digits are expected.
 */
#include "shell/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The first place holds '-' or a blank, and a zero before the point is dropped. Up to 16 digits
// are shown: 2.0 / 3 is stored as 0.66666666666666663, so its text ends in 6, not 7. 1e15 still
// fits in 16 digits, while 1e16 needs 17 and takes the exponent form.
TEST(NumberText, DoublePrecision) {
  struct Case {
    double x;
    std::string text;
  };
  const std::vector<Case> cases = {
      {4000, " 4000"},
      {-7, "-7"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {0, " 0"},
      {-0.0, " 0"},
      {131.4, " 131.4"},
      {728.42, " 728.42"},
      {-1234.56, "-1234.56"},
      {0.0093614857982256, " .0093614857982256"},
      {0.1 + 0.2, " .3"},  // 16 digits: 0.3000000000000000
      {2.0 / 3, " .6666666666666666"},
      {1234567890123456.0, " 1234567890123456"},
      {-999999999999999.0, "-999999999999999"},
      {1e15, " 1000000000000000"},
      {100000, " 100000"},
      {0.0001, " .0001"},
      {0.00001, " 1E-05"},
      {-1.5e-7, "-1.5E-07"},
      {1e16, " 1E+16"},
      {1.25e100, " 1.25E+100"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.x), c.text) << c.text;
}

// A float gets seven digits: 9999999 stays plain, 1e7 needs eight and turns to the exponent form,
// and 12345678 is rounded to 1.234568E+07.
TEST(NumberText, SinglePrecisionAndWholeNumbers) {
  struct Case {
    float x;
    std::string text;
  };
  const std::vector<Case> cases = {
      {3.1666667f, " 3.166667"},
      {15.0f, " 15"},
      {360.0f, " 360"},
      {0.1f, " .1"},
      {-2.5f, "-2.5"},
      {1.0f / 3, " .3333333"},
      {1234567.0f, " 1234567"},
      {-9999999.0f, "-9999999"},
      {25.5f, " 25.5"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.x), c.text) << c.text;
  // These arguments are int and keep the same leading sign place.
  EXPECT_EQ(number_text(4000), " 4000");
  EXPECT_EQ(number_text(-7), "-7");
  EXPECT_EQ(number_text(0), " 0");
  EXPECT_EQ(number_text(1992), " 1992");
}

// Leading blanks, one sign, digits and one point are taken, and reading stops at the first
// character that does not fit: "1.2.3" gives 1.2 and "1e5" gives 1. Without a digit the result is
// 0, as for "- 5" and "+-5".
TEST(TextValue, ReadsTheLongestLeadingNumber) {
  struct Case {
    std::string text;
    double value;
  };
  const std::vector<Case> cases = {
      {"3,2", 3},
      {"180*", 180},
      {" 11.875", 11.875},
      {"", 0},
      {"-5", -5},
      {"+.5", 0.5},
      {"abc", 0},
      {"12-25-91", 12},
      {"1.2.3", 1.2},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {"  -12.5x", -12.5},
      {"1e5", 1},
      {"07", 7},
      {"1992", 1992},
      {"5.", 5},
      {"- 5", 0},
      {"+-5", 0},
      {"100000", 100000},
      {"728.42", 728.42},
      {"0.0093614857982256", 0.0093614857982256},
  };
  for (const Case& c : cases) EXPECT_EQ(text_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumber, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double x;
    long whole;
  };
  const std::vector<Case> cases = {{0.5, 0},    {1.5, 2},     {2.5, 2},   {3.5, 4},
                                   {-0.5, 0},   {-1.5, -2},   {-2.5, -2}, {2.4999, 2},
                                   {2.5001, 3}, {359.6, 360}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(whole_number(c.x), c.whole) << c.x;
}

// The characters '`', '{', '@' and '[' stand directly beside the letter ranges, so a range check
// off by one would change them.
TEST(UpperCase, ChangesOnlyLowerCaseLetters) {
  EXPECT_EQ(upper_case("abc xyz"), "ABC XYZ");
  EXPECT_EQ(upper_case("Az09-{}`@[\x82"), "AZ09-{}`@[\x82");
  EXPECT_EQ(upper_case(""), "");
}
