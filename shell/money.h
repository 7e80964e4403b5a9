#pragma once

#include <cmath>
#include <string>

// Nearest cent, halves up, judged on the exact value of the double:
// k = floor(x * 100 + 0.5) computed without rounding the product, then k / 100.
double round_cents(double x);

// An amount with no decimals gets ".00", with one decimal a "0"; anything
// else (more decimals, a bare point at the end) stays as typed.
std::string normalise_amount_text(std::string s);
// As normalise_amount_text, but further decimals are cut to two.
std::string money_text_two_decimals(std::string s);

// Beyond 2^53 cents a double no longer holds every cent: about 9.007e13.
inline constexpr double MONEY_LIMIT = 9007199254740992.0 / 100;
// A finite amount whose magnitude stays below MONEY_LIMIT.
inline bool within_money_limit(double x) {
  return std::fabs(x) < MONEY_LIMIT;
}
