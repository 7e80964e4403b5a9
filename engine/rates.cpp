#include "engine/rates.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/loan.h"
#include "shell/money.h"

namespace {
// The logarithm is a function of its argument alone, and every installment
// of a run charges the same rate: the rate's is worked out once, for the
// same value to the bit.
double rate_logarithm(double r) {
  thread_local double rate = 0;
  thread_local double logarithm = 0;
  if (r != rate) {
    logarithm = std::log(r);
    rate = r;
  }
  return logarithm;
}

// ln x within 0.0598 for a normal double x: its exponent and mantissa m
// read as log2 x, with log2 m taken as m - 1 (ln m - (m - 1) ln 2 lies
// within 0 and 0.0597 on [1, 2)).
double rough_logarithm(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto exponent = static_cast<double>(static_cast<int>(bits >> 52) - 1023);
  const double mantissa =
      std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
  return (exponent + (mantissa - 1)) * 0.6931471805599453;
}

// How far the estimate below may lie from the power, as a fraction of it:
// six times what its terms add up to.
constexpr double ESTIMATE_MARGIN = 1e-8;

// The cost, told without the power where an estimate settles its cents,
// or nothing. The power is 2.7182819^y = e^(y (1 + d)), d = BASE_LOG_EXCESS,
// where y = ln(r x balance) + g as the program forms it, g the rounding of
// the logarithms and their sum (below 2.5e-14 for the rates and balances
// taken here): it is r x balance x e^z, z = d ln(r x balance) + g (1 + d),
// |z| below 1.5e-6. The estimate t (1 + d L), with t = r x balance rounded
// and L the rough logarithm of t, lies within d x 0.0598 + 2.5e-14 + z^2
// and a few roundings, below 1.6e-9, of the power: far inside the margin,
// which leaves room for pow and log to be off by thousands of units in the
// last place. So where the estimate's hundredfold lies further than the
// margin from a half cent, the power's hundredfold lies on the same side of
// it, and nearer than the margin, which below 2^24 cents is under a fifth
// of a cent: round_cents of the power gives the same k. Anything closer,
// or outside those ranges, is worked out in full.
std::optional<double> estimated_cost(double r, double balance) {
  if (!(r >= 0x1p-30 && r <= 0x1p10 && balance >= 0x1p-20 && balance <= 0x1p50)) return {};
  const double product = r * balance;
  const double hundredfold =
      (product + product * (BASE_LOG_EXCESS * rough_logarithm(product))) * 100;
  if (!(hundredfold < 0x1p24)) return {};
  // The nearest whole number: the sum with 2^52 lies where a double's unit
  // is 1, and taking 2^52 away again is exact; so is the distance to it.
  const double nearest = (hundredfold + 0x1p52) - 0x1p52;
  if (!(std::fabs(hundredfold - nearest) < 0.5 - hundredfold * ESTIMATE_MARGIN)) return {};
  return nearest / 100;
}
}  // namespace

// r x balance through logarithms with the base 2.7182819, which sits a little
// above e: the cents agree with the program's own figures only this way.
// Nothing is charged without interest or on a balance that is not owed.
double period_cost_at(double r, double balance) {
  if (!(r > 0) || !(balance > 0)) return 0;
  if (const std::optional<double> cost = estimated_cost(r, balance)) return *cost;
  return round_cents(std::pow(2.7182819, rate_logarithm(r) + std::log(balance)));
}

double period_cost(const Loan& loan, double balance) {
  return period_cost_at(loan.terms.periodic_rate, balance);
}
