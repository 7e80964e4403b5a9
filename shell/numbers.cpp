#include "shell/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/checked.h"

namespace {
// Significant digits (no leading or trailing zeros) and the decimal exponent
// of the first: the value is d.ddd x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The shortest digits that read back as x, or x rounded to max_digits when
// that needs more. The text conversions are locale-free.
template <typename Real>
Decimal decimal_form(Real x, int max_digits) {
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  auto e = text.find('e');
  if (e - (e > 1 ? 1 : 0) > static_cast<std::size_t>(max_digits)) {
    end =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, max_digits - 1).ptr;
    text = std::string_view(buf, static_cast<std::size_t>(end - buf));
    e = text.find('e');
  }
  Decimal d;
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') d.digits += c;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const std::size_t from = e + (text[e + 1] == '+' ? 2 : 1);
  std::from_chars(text.data() + from, text.data() + text.size(), d.exponent);
  return d;
}

// Plain decimals for exponents from -5 up to below max_digits (whole numbers of
// up to max_digits digits), an exponent form beyond; no zero before the point.
template <typename Real>
std::string shortest_text(Real x, int max_digits) {
  const std::string sign = std::signbit(x) && x != 0 ? "-" : " ";
  if (x == 0) return " 0";
  if (!std::isfinite(x)) {
    stop_if_checked("a value that is no number was made into text");
    return sign + (std::isnan(x) ? "NAN" : "INF");
  }
  const Decimal d = decimal_form(std::fabs(x), max_digits);
  const int count = static_cast<int>(d.digits.size());
  std::string out;
  if (d.exponent < -4 || d.exponent >= max_digits) {
    out = d.digits.substr(0, 1);
    if (count > 1) out += "." + d.digits.substr(1);
    const int magnitude = std::abs(d.exponent);
    out += std::string(d.exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") +
           std::to_string(magnitude);
  } else if (d.exponent >= 0) {
    const int whole = d.exponent + 1;
    out = d.digits.substr(0, static_cast<std::size_t>(std::min(whole, count)));
    if (whole > count) out.append(static_cast<std::size_t>(whole - count), '0');
    if (count > whole) out += "." + d.digits.substr(static_cast<std::size_t>(whole));
  } else {
    out = "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  return sign + out;
}
}  // namespace

std::string number_text(double x) {
  return shortest_text(x, 16);
}
std::string number_text(float x) {
  return shortest_text(x, 7);
}

double text_value(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t start = i;
  bool digits = false;
  const auto skip_digits = [&] {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
  };
  skip_digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    skip_digits();
  }
  if (!digits) return 0;
  double value = 0;
  std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::fixed);
  return negative ? -value : value;
}

long whole_number(double x) {
  return std::lrint(x);
}

std::string upper_case(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}
