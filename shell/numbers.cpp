#include "shell/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
std::string shortest_text(double x, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, std::fabs(x));
  std::string s = buf;
  const auto e = s.find('E');
  std::string mantissa = s.substr(0, e);
  const std::string exponent = e == std::string::npos ? "" : s.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  if (mantissa.size() > 1 && mantissa[0] == '0' && mantissa[1] == '.') mantissa.erase(0, 1);
  return (std::signbit(x) && x != 0 ? "-" : " ") + mantissa + exponent;
}
}  // namespace

std::string number_text(double x) {
  return shortest_text(x, 16);
}
std::string number_text(float x) {
  return shortest_text(static_cast<double>(x), 7);
}

double text_value(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++], digits = true;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++], digits = true;
  }
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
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
