// floor(x * 100 + 1/2) by exact integer arithmetic on the bits of the
// double, the reference round_cents is held to: x = m * 2^e with m a whole
// number below 2^53, so x * 100 + 1/2 = (200 m + 2^-e) / 2^(1-e) for e < 0,
// and the floor of that is an arithmetic shift.
#pragma once

#include <bit>
#include <cstdint>

// Finite |x| below 2^55 only: k then stays within 64 bits.
inline std::int64_t exact_cents(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const __int128 m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  const __int128 signed_m = negative ? -m : m;
  if (e >= 0) return static_cast<std::int64_t>(signed_m * 100 * (static_cast<__int128>(1) << e));
  // Below 2^-120 a magnitude of 100 m 2^e is far below a half: k is 0.
  if (e < -120) return 0;
  const __int128 numerator = 200 * signed_m + (static_cast<__int128>(1) << -e);
  return static_cast<std::int64_t>(numerator >> (1 - e));
}
