#include "shell/money.h"

#include <cmath>

// A double has 53 significant bits and 100 needs 7, so x * 100 is exact in
// the 64-bit mantissa of long double; its whole part and fraction are then
// exact too, and the half is judged on the true value.
static_assert(sizeof(long double) > sizeof(double), "needs extended precision");

double round_cents(double x) {
  const long double hundredfold = static_cast<long double>(x) * 100.0L;
  const long double whole = std::floor(hundredfold);
  const long double k = (hundredfold - whole >= 0.5L) ? whole + 1.0L : whole;
  return static_cast<double>(k) / 100.0;
}

namespace {
// Two decimals after the point: appended when missing or single; with |cut|
// further decimals are dropped.
std::string two_decimals(std::string s, bool cut) {
  const auto point = s.find('.');
  if (point == std::string::npos) return s + ".00";
  const std::size_t decimals = s.size() - point - 1;
  if (decimals == 1) return s + "0";
  if (cut && decimals > 2) s.resize(point + 3);
  return s;
}
}  // namespace

std::string normalise_amount_text(std::string s) {
  return two_decimals(std::move(s), false);
}

std::string money_text_two_decimals(std::string s) {
  return two_decimals(std::move(s), true);
}

bool within_money_limit(double x) {
  return std::fabs(x) < MONEY_LIMIT;
}
