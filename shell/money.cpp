#include "shell/money.h"

#include <cmath>
#include <cstdint>

namespace {
// A double has 53 significant bits and 100 needs 7, so x * 100 is exact in
// the 64-bit mantissa of long double; its whole part and fraction are then
// exact too, and the half is judged on the true value.
static_assert(sizeof(long double) > sizeof(double), "needs extended precision");

double exact_round_cents(double x) {
  const long double hundredfold = static_cast<long double>(x) * 100.0L;
  const long double whole = std::floor(hundredfold);
  const long double k = (hundredfold - whole >= 0.5L) ? whole + 1.0L : whole;
  return static_cast<double>(k) / 100.0;
}

// Below 2^52 every half n + 1/2 is a double.
constexpr double FAST_LIMIT = 0x1p52;
}  // namespace

// The same k in doubles wherever the product's rounding cannot have moved
// it: let v = 100x exactly and p = x * 100 rounded. Rounding is monotonic
// and keeps a double as it is, so for any double h, v < h gives p <= h and
// v > h gives p >= h: p lies on v's side of every half n + 1/2 and of every
// whole n, or on it. With w = floor(p), f = p - w is exact when p >= 0 or
// p <= -1 (w is 0 or within a factor of two of p), so f > 1/2 puts v at or
// above w + 1/2 and at or below w + 1, and f < 1/2 puts it below w + 1/2
// and, as p >= w, no lower than half a unit of p below w: k = w + (f > 1/2).
// For -1 < p < 0, w = -1 and f = 1 + p rounded, monotonic in p, which
// gives the same. Only an exact half, f = 1/2, where v may lie either side,
// takes the exact computation, with a zero (its sign is kept as the exact
// computation keeps it) and amounts too large, infinite or NaN. The integer
// k is then the exact one, and k / 100 is the same division.
double round_cents(double x) {
  const double p = x * 100;
  if (std::fabs(p) < FAST_LIMIT && x != 0) {
    // Without branches on the fraction, which is as likely below the half as
    // above it. Neither whole number is ever -0, so adding 0 keeps it.
    const auto truncated = static_cast<double>(static_cast<std::int64_t>(p));
    const double whole = truncated - static_cast<double>(truncated > p);
    const double fraction = p - whole;
    if (fraction != 0.5) return (whole + static_cast<double>(fraction > 0.5)) / 100;
  }
  return exact_round_cents(x);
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
