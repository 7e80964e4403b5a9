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

bool within_money_limit(double x) {
  return std::fabs(x) < MONEY_LIMIT;
}
