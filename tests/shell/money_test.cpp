#include "shell/money.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/exact_cents.h"

namespace {
// The double nearest to units / 10^places, read from its decimal text.
double nearest_double(long long units, int places) {
  long long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%0*lld", units < 0 ? "-" : "", std::llabs(units) / scale,
                places, std::llabs(units) % scale);
  return std::strtod(text, nullptr);
}
}  // namespace

TEST(RoundCents, JudgesTheExactValueOfTheDouble) {
  struct Case {
    double x, cents;
  };
  const std::vector<Case> cases = {
      {0.125, 0.13},         // exact half: up
      {-0.125, -0.12},       // exact half: toward positive infinity
      {1234.5649, 1234.56},  //
      {0.005, 0.01},         // the double lies above the half cent
      {2.675, 2.67},         // the double lies below: x * 100 rounded would give 2.68
      {1.005, 1.00},         // below
      {8.675, 8.68},         // above
      {2.345, 2.35},         // above
      {-2.675, -2.67},       // the double lies above -2.675
      {-0.005, -0.01},       // below -0.005
      {-2.345, -2.35},       // below -2.345
      {0.0049, 0.0},         //
      {-0.0049, 0.0},        //
      {99.995, 100.0},       // carries into the next unit
      {1e-300, 0.0},         //
      {123456789.125, 123456789.13},
  };
  for (const Case& c : cases) EXPECT_EQ(round_cents(c.x), c.cents) << c.x;
}

TEST(RoundCents, WholeCentsStayAsTheyAre) {
  for (double x : {0.0, 0.01, 0.1, 0.29, 1.0, 2.67, 19.99, 728.42, 1234.56, 100000.07, 9999999.99,
                   123456789.01, -0.01, -0.29, -728.42, -9999999.99}) {
    EXPECT_EQ(round_cents(x), x) << x;
  }
}

// Doubles at and next to half cents and whole cents, of every size the
// program's amounts take, against the exact computation.
TEST(RoundCents, AgreesWithExactArithmeticNearHalfCents) {
  std::mt19937_64 random(20240521);
  std::uniform_int_distribution<int> digits(0, 11);
  std::uniform_int_distribution<int> step(-3, 3);
  int naive_wrong = 0;  // cases where rounding x * 100 to a double first fails
  for (int i = 0; i < 200000; ++i) {
    const long long span = static_cast<long long>(std::pow(10.0, digits(random)));
    const long long cents = std::uniform_int_distribution<long long>(-span, span)(random);
    // In thousandths: a half cent next to `cents`, or every fourth time the whole cent.
    const long long thousandths = cents * 10 + (i % 4 == 0 ? 0 : (i % 4 == 1 ? -5 : 5));
    double x = nearest_double(thousandths, 3);
    for (int s = step(random); s != 0; s += s > 0 ? -1 : 1) {
      x = std::nextafter(x, s > 0 ? INFINITY : -INFINITY);
    }
    if (std::fabs(x) < 1e-3) continue;
    const std::int64_t k = exact_cents(x);
    ASSERT_EQ(round_cents(x), nearest_double(k, 2)) << std::hexfloat << x;
    if (std::floor(x * 100 + 0.5) != static_cast<double>(k)) ++naive_wrong;
  }
  EXPECT_GT(naive_wrong, 1000);
}

// Zeros keep their sign as the exact computation keeps it (a negative amount
// that rounds to 0 gives +0), infinities and NaN pass through, and amounts
// up to MONEY_LIMIT, where a double holds few or no fractions of a cent,
// round as exactly as small ones.
TEST(RoundCents, ZerosInfinitiesAndTheLargestAmounts) {
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  const struct {
    double x, cents;
  } cases[] = {
      {0.0, 0.0},     {-0.0, -0.0},         {-0.001, 0.0},          {-1e-300, 0.0},  {5e-324, 0.0},
      {-5e-324, 0.0}, {INFINITY, INFINITY}, {-INFINITY, -INFINITY}, {-0.005, -0.01}, {-0.0049, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(bits(round_cents(c.x)), bits(c.cents)) << c.x;
  EXPECT_TRUE(std::isnan(round_cents(NAN)));
  // Around 2^49 cents, 2^50 cents, 2^53 cents and 2^54 dollars.
  for (const double scale : {0x1p49 / 100, 0x1p50 / 100, MONEY_LIMIT, 0x1p54}) {
    for (double x : {scale, -scale}) {
      for (int i = 0; i < 2000; ++i, x = std::nextafter(x, 0.0)) {
        const double want = static_cast<double>(exact_cents(x)) / 100;
        ASSERT_EQ(bits(round_cents(x)), bits(want)) << std::hexfloat << x;
      }
    }
  }
}
