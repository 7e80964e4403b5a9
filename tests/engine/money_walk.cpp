// The money arithmetic against what it must equal, where its result could
// go wrong.
//
// round_cents against exact integer arithmetic: the 16 doubles on each side
// of every half cent (k + 1/2) / 100 and the double itself, and the 4 on
// each side of every whole cent k / 100, for every k from -LIMIT to LIMIT
// (every STRIDE-th one with --stride); then, beyond LIMIT, SAMPLES values of
// k in each binade up to 2^53 cents (MONEY_LIMIT), where the doubles are
// sparser.
//
// period_cost against the program's own expression, round_cents of
// 2.7182819^(ln r + ln balance), to the bit: COSTS rates and costs drawn
// over all the sizes the estimate takes and beyond; then EDGES balances
// whose estimated cost lies about the estimate's margin away from a half
// cent, on either side, with their neighbours.
//
//   kestram8_money_walk [--limit CENTS] [--stride N] [--samples N]
//                       [--costs N] [--edges N]
//
// The whole walk (make money-walk) takes every cent below 10,000,000.00,
// more than the largest loan amount, and a billion costs and as many edges;
// the tests walk a stride. Exit status 0 when every double agrees, 1 when
// one does not.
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
#include <thread>
#include <vector>

#include "engine/rates.h"
#include "shell/money.h"
#include "tests/support/exact_cents.h"

namespace {
struct Tally {
  std::uint64_t doubles = 0;
  // The hard cases, which the walk must reach: where rounding x * 100 to a
  // double before the floor would be wrong, and where the cost's cents are
  // not those of r x balance.
  std::uint64_t naive_wrong = 0;
  bool failed = false;

  void add(const Tally& t) {
    doubles += t.doubles;
    naive_wrong += t.naive_wrong;
    failed = failed || t.failed;
  }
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

// A small generator of its own, one a worker.
struct Draws {
  std::uint64_t state;
  double uniform(double low, double high) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
  }
  std::uint64_t below(std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 11) % n;
  }
};

// |work|(worker, workers, tally) on every core; the tallies added up.
template <typename Work>
Tally on_every_core(const Work& work) {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<Tally> tallies(workers);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] { work(w, workers, tallies[w]); });
  }
  for (std::thread& t : threads) t.join();
  Tally all;
  for (const Tally& t : tallies) all.add(t);
  return all;
}

std::atomic<bool> failed = false;

Tally walk_round_cents(std::int64_t limit, std::int64_t stride, int samples) {
  return on_every_core([=](unsigned w, unsigned workers, Tally& t) {
    // Every stride-th k from -limit to limit, the workers taking turns.
    for (std::int64_t k = -limit + static_cast<std::int64_t>(w) * stride;
         k <= limit && !failed.load(std::memory_order_relaxed);
         k += static_cast<std::int64_t>(workers) * stride) {
      check_cent(k, t);
      if (t.failed) failed = true;
    }
    // Beyond the limit: each binade of cents up to 2^53, both signs.
    Draws d{0x9e3779b97f4a7c15ULL * (w + 1)};
    for (int b = 0; b <= 52; ++b) {
      const std::int64_t low = std::int64_t{1} << b;
      if (low * 2 <= limit) continue;
      for (int i = static_cast<int>(w); i < samples && !failed; i += static_cast<int>(workers)) {
        const std::int64_t k = std::max(low, limit + 1) +
                               static_cast<std::int64_t>(d.below(static_cast<std::uint64_t>(low)));
        if (k >= (std::int64_t{1} << 53)) continue;
        check_cent(k, t);
        check_cent(-k - 1, t);
        if (t.failed) failed = true;
      }
    }
  });
}

// period_cost_at(r, balance) against the program's expression.
void check_cost(double r, double balance, Tally& t) {
  const double got = period_cost_at(r, balance);
  const double want = round_cents(std::pow(2.7182819, std::log(r) + std::log(balance)));
  ++t.doubles;
  if (want != round_cents(r * balance)) ++t.naive_wrong;
  if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) {
    const std::lock_guard lock(report);
    std::printf("period_cost_at(%a, %a) = %.17g, the expression gives %.17g\n", r, balance, got,
                want);
    t.failed = true;
  }
}

// Rates from 2^-32 to 2^11 and costs r x balance from 2^-40 to 2^30, evenly
// over their logarithms: a little beyond what the estimate takes on each
// side, and balances beyond it too.
Tally walk_costs(std::int64_t costs) {
  return on_every_core([=](unsigned w, unsigned workers, Tally& t) {
    Draws d{0x2545f4914f6cdd1dULL * (w + 1)};
    for (std::int64_t i = w; i < costs && !failed; i += workers) {
      const double r = std::exp2(d.uniform(-32, 11));
      check_cost(r, std::exp2(d.uniform(-40, 30)) / r, t);
      if (t.failed) failed = true;
    }
  });
}

// Balances whose estimated hundredfold lies at a half cent moved by a few
// multiples of the margin (from just inside it to just beyond), with two
// neighbours on each side; the cents from 1 to 2^25.
Tally walk_edges(std::int64_t edges) {
  constexpr double SHIFTS[] = {-3, -1.1, -1.01, -1, -0.99, -0.9, 0, 0.9, 0.99, 1, 1.01, 1.1, 3};
  return on_every_core([=](unsigned w, unsigned workers, Tally& t) {
    Draws d{0x61c8864680b583ebULL * (w + 1)};
    for (std::int64_t i = w; i < edges && !failed; i += workers) {
      const double r = std::exp2(d.uniform(-30, 10));
      const double half = std::floor(std::exp2(d.uniform(0, 25))) + 0.5;
      const double hundredfold = half * (1 + SHIFTS[d.below(std::size(SHIFTS))] * 1e-8);
      const double cost = hundredfold / 100;
      double balance = cost / (r * (1 + BASE_LOG_EXCESS * std::log(cost)));
      for (int n = 0; n < 2; ++n) balance = std::nextafter(balance, 0.0);
      for (int n = 0; n < 5; ++n, balance = std::nextafter(balance, INFINITY)) {
        check_cost(r, balance, t);
      }
      if (t.failed) failed = true;
    }
  });
}
}  // namespace

int main(int argc, char** argv) {
  const std::int64_t limit = argument(argc, argv, "--limit", 1'000'000'000);
  const std::int64_t stride = std::max(1LL, argument(argc, argv, "--stride", 1));
  const int samples = static_cast<int>(argument(argc, argv, "--samples", 20'000));
  const std::int64_t costs = argument(argc, argv, "--costs", 1'000'000'000);
  const std::int64_t edges = argument(argc, argv, "--edges", 200'000'000);
  const Tally cents = walk_round_cents(limit, stride, samples);
  std::printf("round_cents: %" PRIu64 " doubles around the half and whole cents of k = -%" PRId64
              " to %" PRId64 " (stride %" PRId64
              ") and %d a binade beyond, to 2^53 cents: %s; %" PRIu64
              " of them where x * 100 rounded first would be wrong\n",
              cents.doubles, limit, limit, stride, samples,
              cents.failed ? "NOT all exact" : "all exact", cents.naive_wrong);
  const Tally drawn = walk_costs(costs);
  const Tally edge = walk_edges(edges);
  std::printf("period_cost: %" PRIu64 " drawn rates and balances, %" PRIu64
              " balances at the estimate's margin from a half cent: %s; %" PRIu64 " and %" PRIu64
              " of them where the cents are not those of r x balance\n",
              drawn.doubles, edge.doubles,
              drawn.failed || edge.failed ? "NOT all as the expression" : "all as the expression",
              drawn.naive_wrong, edge.naive_wrong);
  if (cents.naive_wrong == 0 || drawn.naive_wrong + edge.naive_wrong == 0) {
    std::printf("the walk reached none of the hard cases\n");
    return 1;
  }
  return cents.failed || drawn.failed || edge.failed ? 1 : 0;
}
