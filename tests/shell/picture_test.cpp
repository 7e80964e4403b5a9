#include "shell/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
struct Case {
  std::string picture;
  std::string result;    // what format_picture gave
  std::string expected;  // '~' stands for a blank
};

Case laid(std::string picture, std::initializer_list<PictureValue> values, std::string expected) {
  std::string result = format_picture(picture, values);
  for (char& c : expected) {
    if (c == '~') c = ' ';
  }
  return {std::move(picture), std::move(result), std::move(expected)};
}

void expect_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, c.expected) << "picture \"" << c.picture << '"';
  }
}

const std::string ROW_PICTURE = "#### <----- #######.##  #####.##             ########.## <";
const std::string TEXT_PICTURE = "    \\   \\  \\     \\";
}  // namespace

TEST(FormatPicture, NumericFields) {
  expect_all({
      laid(" ######.## ", {1234.5}, "~~~1234.50~"),
      laid(" ######.## ", {0.5}, "~~~~~~0.50~"),
      laid(" ######.## ", {-0.5}, "~~~~~-0.50~"),
      laid("######.##", {0}, "~~~~~0.00"),
      laid("######.##", {-0.004}, "~~~~-0.00"),
      laid("######.##", {2.675}, "~~~~~2.68"),
      laid("######.##", {1234567.891}, "%1234567.89"),
      laid("###", {2.5}, "~~3"),
      laid("###", {0.5}, "~~1"),
      laid("###", {0.4}, "~~0"),
      laid("###", {-0.4}, "~-0"),
      laid(" rate ##.######% ", {11.5}, "~rate~11.500000%~"),
      laid(ROW_PICTURE, {12, 1000, 98.765, 4000},
           "~~12~<-----~~~~1000.00~~~~~98.77~~~~~~~~~~~~~~~~~4000.00~<"),
      laid("#####", {42}, "~~~42"),
      laid("#####", {-42}, "~~-42"),
      laid("#.##", {0.5}, "0.50"),
      laid("#.##", {-0.5}, "-.50"),  // the sign takes the only position: no 0
      laid("#", {0}, "0"),
      laid("##.##", {-0.001}, "-0.00"),
      laid("#.##", {0.995}, "1.00"),
      laid("#.##", {1.005}, "1.01"),  // 16 digits: 1.005000000000000
      laid("#.##", {0.285}, "0.29"),  // 0.2850000000000000
      laid("####.##", {98.765}, "~~98.77"),
      laid("##.######", {3.1666667f}, "~3.166667"),
      laid("#.#", {0.05}, "0.1"),
      laid("#.##", {1e-20}, "0.00"),
      laid("#.##", {-1e-20}, "-.00"),
      laid("##.#####", {0.1 + 0.2}, "~0.30000"),
      laid("###.###", {999.9996}, "%1000.000"),
      laid("#######.##", {9999999.99}, "9999999.99"),
      laid("#######.##", {-9999999.99}, "%-9999999.99"),
  });
}

// One position short up to four: "%", the sign and every digit, no blanks;
// more than four: still shown whole.
TEST(FormatPicture, TooWideForTheField) {
  expect_all({
      laid("###", {1234}, "%1234"),
      laid("###", {12345}, "%12345"),
      laid("###", {123456}, "%123456"),
      laid("###", {1234567}, "%1234567"),
      laid("###", {12345678}, "%12345678"),
      laid("###", {1e20}, "%100000000000000000000"),
      laid("###", {-123}, "%-123"),
      laid("###", {-99.6}, "%-100"),
      laid("##.##", {-99.999}, "%-100.00"),
      laid("######.##", {999999.995}, "%1000000.00"),
      laid("##.## |", {123.456}, "%123.46~|"),
      // Not a number at all: marked and shown as a list would show it.
      laid("######.## |", {HUGE_VAL}, "%INF~|"),
      laid("######.## |", {-HUGE_VAL}, "%-INF~|"),
      laid("###", {std::nan("")}, "%NAN"),
  });
}

TEST(FormatPicture, TextFieldsAndLiterals) {
  expect_all({
      laid(TEXT_PICTURE, {"Inst.", " Amount"}, "~~~~Inst.~~~Amount"),
      laid(TEXT_PICTURE, {"Installment", "X"}, "~~~~Insta~~X~~~~~~"),
      laid(TEXT_PICTURE, {"", ""}, "~~~~~~~~~~~~~~~~~~"),
      laid("\\\\", {"abc"}, "ab"),
      laid("[\\ \\]", {"x"}, "[x~~]"),
      laid("##.", {5}, "~5."),   // a point without digits after it is a literal
      laid("1##", {5}, "1~5"),   // digits are literals
      laid("a\\b", {}, "a\\b"),  // a lone backslash is a literal
      laid("-/%<, ", {}, "-/%<,~"),
      laid("#\\ \\#", {1, "ab", 2}, "1ab~2"),
  });
}

// Output stops just before the first field left without a value; after the
// last field the rest of the picture is copied.
TEST(FormatPicture, ValuesRunningOut) {
  expect_all({
      laid(" rate ##.######% ", {}, "~rate~"),
      laid(" ######.##             ########.##                      ", {5},
           "~~~~~~5.00~~~~~~~~~~~~~"),
      laid("##  ##  ", {1}, "~1~~"),
      laid("##  ##  ", {1, 2}, "~1~~~2~~"),
      laid(TEXT_PICTURE, {"Inst."}, "~~~~Inst.~~"),
      laid(ROW_PICTURE, {12, 1000}, "~~12~<-----~~~~1000.00~~"),
      laid(ROW_PICTURE, {12, 1000, 98.765, 4000.5},
           "~~12~<-----~~~~1000.00~~~~~98.77"
           "~~~~~~~~~~~~~~~~~4000.50~<"),
  });
}
