/*
 * Lays numbers and texts into a picture, scanning it once from left to right. At each position a
 * numeric field is tried first, then a text field, and a character that starts neither is copied;
 * each field found takes the next value. Numbers are rounded on their decimal digits by
 * shown_digits, and format_number then pads, signs or marks them for the field.
 */
#include "shell/picture.h"

#include <charconv>
#include <cmath>
#include <string>

#include "shell/numbers.h"

namespace {
struct NumericField {
  int before = 0;  // p: positions before the point
  int after = 0;   // q: decimals
  bool point = false;
  std::size_t width() const { return before + after + (point ? 1 : 0); }
};

// The minus sign uses up one of the positions before the point, so -12 needs three of them.
std::string format_number(double v, const NumericField& f) {
  // A value that is no number at all never fits a field: shown after "%" as
  // number_text writes it, never cut.
  if (!std::isfinite(v)) return "%" + number_text(v).substr(v < 0 ? 0 : 1);
  const bool negative = v < 0;
  const auto [whole, fraction] = shown_digits(std::fabs(v), f.after);
  const int d = static_cast<int>(whole.size());
  const int needed = d + (negative ? 1 : 0);
  std::string out;
  if (needed <= f.before) {
    const int spare = f.before - needed;
    // A value below 1 has no whole digits, and its 0 is written only when a position is left over:
    // 0.5 in "##.##" gives " 0.50", but in "#.##" the sign of -0.5 takes the one position and
    // gives "-.50".
    const bool zero = d == 0 && spare >= 1;
    out.append(static_cast<std::size_t>(spare - (zero ? 1 : 0)), ' ');
    if (negative) out += '-';
    if (zero) out += '0';
    out += whole;
  } else {
    // Too wide a number lengthens the output instead of losing digits: 1234.5 in "###.##" gives
    // "%1234.50", and whatever follows moves right.
    out = "%" + std::string(negative ? "-" : "") + whole;
  }
  if (f.point) out += "." + fraction;
  return out;
}

// Reads a field at pos; returns its width, or 0 when pos starts a literal.
std::size_t numeric_field_at(std::string_view pic, std::size_t pos, NumericField& f) {
  std::size_t i = pos;
  while (i < pic.size() && pic[i] == '#') ++i;
  f.before = static_cast<int>(i - pos);
  if (f.before == 0) return 0;
  f.after = 0;
  f.point = false;
  // The point belongs to the field only when a "#" follows it; in "###." it stays a literal.
  if (i + 1 < pic.size() && pic[i] == '.' && pic[i + 1] == '#') {
    std::size_t j = i + 1;
    while (j < pic.size() && pic[j] == '#') ++j;
    f.point = true;
    f.after = static_cast<int>(j - i - 1);
    i = j;
  }
  return i - pos;
}

std::size_t text_field_at(std::string_view pic, std::size_t pos) {
  if (pic[pos] != '\\') return 0;
  std::size_t i = pos + 1;
  while (i < pic.size() && pic[i] == ' ') ++i;
  if (i < pic.size() && pic[i] == '\\') return i - pos + 1;
  return 0;
}
}  // namespace

// Rounding the decimal text, not the double, makes 1.005 show as 1.01: the double lies just below,
// but its 16 digits are 1.005000000000000. The magnitude must be finite, since "inf" has no
// exponent to find.
ShownDigits shown_digits(double magnitude, int decimals) {
  char buf[64];
  const auto end =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 15);
  const std::string text(buf, end.ptr);
  const auto e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // 16 digits
  int exponent = std::stoi(text.substr(e + 1));
  // Place the point: digits[0..exponent] is the integer part.
  int point = exponent + 1;
  // 0.00123 has exponent -3 and point -2, so two zeros go in front and the fraction starts 00123.
  if (point < 0) {
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const int needed = point + decimals;
  // One digit beyond the last one shown must exist, because it decides the rounding.
  if (static_cast<int>(digits.size()) < needed + 1) {
    digits.append(static_cast<std::size_t>(needed + 1 - static_cast<int>(digits.size())), '0');
  }
  const bool round_up = digits[static_cast<std::size_t>(needed)] >= '5';
  digits.resize(static_cast<std::size_t>(needed));
  if (round_up) {
    int i = needed - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
      } else {
        ++digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    // The carry ran off the front: 9.999 to two decimals turns 999 into 000, then 1000, and the
    // point moves on to give 10.00.
    if (i < 0) {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  ShownDigits shown{digits.substr(0, static_cast<std::size_t>(point)),
                    digits.substr(static_cast<std::size_t>(point))};
  // Leading zeros of the integer part are no digits (d is 0 below 1).
  const auto first = shown.whole.find_first_not_of('0');
  shown.whole = first == std::string::npos ? "" : shown.whole.substr(first);
  return shown;
}

std::string format_picture(std::string_view picture, std::initializer_list<PictureValue> values) {
  std::string out;
  auto value = values.begin();
  std::size_t pos = 0;
  while (pos < picture.size()) {
    NumericField numeric;
    std::size_t width = numeric_field_at(picture, pos, numeric);
    const bool is_numeric = width > 0;
    if (!is_numeric) width = text_field_at(picture, pos);
    if (width == 0) {
      out += picture[pos++];
      continue;
    }
    if (value == values.end()) return out;
    if (is_numeric) {
      // A text given to a numeric field counts as 0; a number given to a text field leaves blanks,
      // as its text is empty.
      out += format_number(value->is_text() ? 0 : value->number(), numeric);
    } else {
      std::string t = value->text().substr(0, width);
      t.resize(width, ' ');
      out += t;
    }
    ++value;
    pos += width;
  }
  return out;
}

// The payment's picture grows with its size.
std::string_view payment_picture(double payment) {
  // Tested from the largest down: 1250.5 fails the first two and takes " ####.## ".
  if (payment >= 100000) return " ######.## ";
  if (payment >= 10000) return " #####.## ";
  if (payment >= 1000) return " ####.## ";
  if (payment >= 100) return " ###.## ";
  if (payment >= 10) return " ##.## ";
  return " #.## ";
}
