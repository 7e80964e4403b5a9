// round_cents against exact integer arithmetic on the doubles where its
// result could go wrong: the 16 doubles on each side of every half cent
// (k + 1/2) / 100 and the double itself, and the 4 on each side of every
// whole cent k / 100, for every k from -LIMIT to LIMIT (every STRIDE-th one
// with --stride); then, beyond LIMIT, SAMPLES values of k in each binade
// up to 2^53 cents (MONEY_LIMIT), where the doubles are sparser.
//
//   kestram8_round_cents_walk [--limit CENTS] [--stride N] [--samples N]
//
// The whole walk (make round-cents-walk) takes every cent below
// 10,000,000.00, more than the largest loan amount; the tests walk a stride.
// Exit status 0 when every double agrees, 1 at the first that does not.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/money.h"
#include "tests/support/exact_cents.h"

namespace {
struct Tally {
  std::uint64_t doubles = 0;
  // Where rounding x * 100 to a double before the floor would be wrong: the
  // hard cases, which the walk must reach.
  std::uint64_t naive_wrong = 0;
  bool failed = false;
};

std::mutex report;

// The next double up, by its bits (from either zero to the least above).
double next_up(double y) {
  if (y == 0) return std::numeric_limits<double>::denorm_min();
  const auto bits = std::bit_cast<std::uint64_t>(y);
  return std::bit_cast<double>(y > 0 ? bits + 1 : bits - 1);
}

double next_down(double y) {
  return -next_up(-y);
}

// |x| and its |n| neighbours on each side.
void check_around(double x, int n, Tally& t) {
  double y = x;
  for (int i = 0; i < n; ++i) y = next_down(y);
  for (int i = 0; i <= 2 * n; ++i, y = next_up(y)) {
    const std::int64_t k = exact_cents(y);
    // A zero keeps its sign.
    const double want = y == 0 ? y : static_cast<double>(k) / 100;
    const double got = round_cents(y);
    ++t.doubles;
    if (std::floor(y * 100 + 0.5) != static_cast<double>(k)) ++t.naive_wrong;
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) {
      const std::lock_guard lock(report);
      std::printf("round_cents(%a) = %a (%.17g), exact k = %" PRId64 " gives %a\n", y, got, got, k,
                  want);
      t.failed = true;
    }
  }
}

// The half cent above k and the whole cent k.
void check_cent(std::int64_t k, Tally& t) {
  check_around((static_cast<double>(k) + 0.5) / 100, 16, t);
  check_around(static_cast<double>(k) / 100, 4, t);
}

long long argument(int argc, char** argv, const char* name, long long fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::atoll(argv[i + 1]);
  }
  return fallback;
}
}  // namespace

int main(int argc, char** argv) {
  const std::int64_t limit = argument(argc, argv, "--limit", 1'000'000'000);
  const std::int64_t stride = std::max(1LL, argument(argc, argv, "--stride", 1));
  const int samples = static_cast<int>(argument(argc, argv, "--samples", 20'000));
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  std::atomic<bool> failed = false;
  for (unsigned w = 0; w < threads; ++w) {
    workers.emplace_back([&, w] {
      Tally& t = tallies[w];
      // Every stride-th k from -limit to limit, the threads taking turns.
      for (std::int64_t k = -limit + static_cast<std::int64_t>(w) * stride;
           k <= limit && !failed.load(std::memory_order_relaxed);
           k += static_cast<std::int64_t>(threads) * stride) {
        check_cent(k, t);
        if (t.failed) failed = true;
      }
      // Beyond the limit: each binade of cents up to 2^53, both signs.
      std::uint64_t state = 0x9e3779b97f4a7c15ULL * (w + 1);
      for (int b = 0; b <= 52; ++b) {
        const std::int64_t low = std::int64_t{1} << b;
        if (low * 2 <= limit) continue;
        for (int i = static_cast<int>(w); i < samples && !failed; i += static_cast<int>(threads)) {
          state = state * 6364136223846793005ULL + 1442695040888963407ULL;
          const std::int64_t k =
              std::max(low, limit + 1) +
              static_cast<std::int64_t>((state >> 11) % static_cast<std::uint64_t>(low));
          if (k >= (std::int64_t{1} << 53)) continue;
          check_cent(k, t);
          check_cent(-k - 1, t);
          if (t.failed) failed = true;
        }
      }
    });
  }
  for (std::thread& t : workers) t.join();
  Tally all;
  for (const Tally& t : tallies) {
    all.doubles += t.doubles;
    all.naive_wrong += t.naive_wrong;
    all.failed = all.failed || t.failed;
  }
  std::printf("round_cents: %" PRIu64 " doubles around the half and whole cents of k = -%" PRId64
              " to %" PRId64 " (stride %" PRId64
              ") and %d a binade beyond, to 2^53 cents: %s; %" PRIu64
              " of them where x * 100 rounded first would be wrong\n",
              all.doubles, limit, limit, stride, samples,
              all.failed ? "NOT all exact" : "all exact", all.naive_wrong);
  if (all.naive_wrong == 0) {
    std::printf("the walk reached none of the doubles where rounding first goes wrong\n");
    return 1;
  }
  return all.failed ? 1 : 0;
}
