/*
 * Looks up month lengths, date prefixes and names in fixed-width tables, with one clamped index
 * behind every lookup.
 */
#include "shell/dates.h"

#include <array>
#include <string_view>

namespace {
constexpr std::string_view MONTH_DAYS = "312831303130313130313031";
constexpr std::string_view MONTH_PREFIXES = "01/02/03/04/05/06/07/08/09/10/11/12/";
constexpr std::array<std::string_view, 12> MONTH_NAMES{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Clamping to 0 to 11 keeps each table offset in range: month 0 reads January, month 13 December.
int month_index(int m) {
  return m < 1 ? 0 : (m > 12 ? 11 : m - 1);
}
}  // namespace

int days_in_month(int m) {
  // Two digits a month: April has index 3, so offset 6 gives "30".
  const auto pair = MONTH_DAYS.substr(static_cast<std::size_t>(month_index(m)) * 2, 2);
  return (pair[0] - '0') * 10 + (pair[1] - '0');
}

int month_length(int m, int year) {
  return m == 2 && is_leap_year(year) ? 29 : days_in_month(m);
}

std::string two_digits(int n) {
  std::string s = std::to_string(n);
  if (s.size() == 1) return "0" + s;
  // Longer numbers keep their last two digits: 2100 gives 00.
  return s.substr(s.size() - 2);
}

std::string month_prefix(int m) {
  return std::string(MONTH_PREFIXES.substr(static_cast<std::size_t>(month_index(m)) * 3, 3));
}

std::string month_name(int m) {
  return std::string(MONTH_NAMES[static_cast<std::size_t>(month_index(m))]);
}
