// The soak run: one process takes random keys, checking every invariant after
// each, and reports its peak memory after the first tenth of the keys and at
// the end. The heap must not grow beyond what longer texts take. The record
// of the loan's runs is the user's work, as long as the reworks since the
// last calculation: the heap is read when it holds the calculation alone.
//
//   kestram8_soak [KEYS [SEED]]     (KEYS defaults to SOAK_KEYS or 1,000,000)
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/state.h"
#include "fuzz/key_driver.h"
#include "platform/keys.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAM8_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRAM8_ASAN 1
#endif
#ifdef KESTRAM8_ASAN
// The sanitizer runtime's count (GCC ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
// Bytes the program has allocated and not yet freed.
std::size_t heap_in_use() {
#ifdef KESTRAM8_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A field of /proc/self/status in kB (VmHWM: the peak resident size).
long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
      return std::strtol(line.c_str() + n + 1, nullptr, 10);
    }
  }
  return -1;
}

struct Weighted {
  std::string key;
  int weight;
};

// The whole alphabet, weighted so that random typing gets somewhere: ENTER
// and digits often, ESC seldom enough that options are seen to their end.
std::vector<Weighted> alphabet() {
  std::vector<Weighted> keys = {
      {key::ENTER, 60}, {key::ESC, 4},    {key::BACKSPACE, 6},
      {key::HOME, 4},   {key::UP, 4},     {key::PGUP, 4},
      {key::END, 6},    {key::DOWN, 4},   {key::PGDN, 4},
      {key::LEFT, 1},   {key::RIGHT, 1},  {key::DELETE, 1},
      {key::F1, 1},     {key::INSERT, 1}, {".", 4},
      {",", 2},         {"-", 3},         {"+", 2},
      {"*", 2},         {" ", 2},
  };
  for (char c = '0'; c <= '9'; ++c) keys.push_back({std::string(1, c), 8});
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back({std::string(1, c), 1});
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({std::string(1, c), 1});
  for (const char* menu : {"i", "r", "b", "d", "p", "q", "s", "t", "a", "n", "f", "v", "k"}) {
    keys.push_back({menu, 3});
  }
  for (int c = 1; c < 32; ++c) {
    if (c != 8 && c != 13 && c != 27) keys.push_back({std::string(1, static_cast<char>(c)), 1});
  }
  for (const char* other : {"/", "$", "%", "\"", "~", "{", "\x7f", "\x80", "\xb3", "\xff"}) {
    keys.push_back({other, 1});
  }
  keys.push_back({std::string("\0\x01", 2), 1});  // an extended key nobody tests for
  return keys;
}

struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

// A key loop that stops reading keys would hang the soak: it ends, saying so.
// The watchdog counts the processor time the soak spends, not the time on
// the clock, so that a loaded machine slows the soak without ending it.
constexpr long WATCHDOG_SECONDS = 60;
void watchdog(int) {
  const char text[] = "\nSOAK: no key was read for 60 seconds of processor time\n";
  (void)!write(2, text, sizeof text - 1);
  std::abort();
}

void set_watchdog(long seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_PROF, &timer, nullptr);
}

// The texts the user holds (names, entries) may be longer later in the run
// than at any time before; anything beyond that is growth.
constexpr std::size_t TEXT_SLACK = 1024;

// The heap is read while the record of runs holds the calculation alone.
bool record_holds_calculation_alone() {
  return program_loan.recorded_runs.size() <= 1;
}

struct Window {
  std::size_t peak_heap = 0;
  long peak_resident_kb = 0;
};
}  // namespace

int main(int argc, char** argv) {
  long total = 1'000'000;
  if (const char* env = std::getenv("SOAK_KEYS"); env != nullptr && *env != '\0') {
    total = std::strtol(env, nullptr, 10);
  }
  if (argc > 1) total = std::strtol(argv[1], nullptr, 10);
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 19920307;
  if (total < 10) total = 10;

  const std::vector<Weighted> keys = alphabet();
  int weights = 0;
  for (const Weighted& k : keys) weights += k.weight;
  Random random{seed * 2654435761u + 1};

  const long warm_up = total / 10;
  long given = 0;
  Window start, end;
  const long resident_at_start = status_kb("VmHWM");

  std::signal(SIGPROF, watchdog);
  KeyDriver driver("03-07-1992");
  driver.keep_trail(200);
  driver.abort_on_violation(false);
  driver.allow_typed_files(false);
  driver.set_key_source([&]() -> std::optional<std::string> {
    if (given == total) return std::nullopt;
    set_watchdog(WATCHDOG_SECONDS);
    Window& w = given < warm_up ? start : end;
    if (given == warm_up) {
      start.peak_resident_kb = status_kb("VmHWM");
      end = start;
    }
    if (record_holds_calculation_alone()) w.peak_heap = std::max(w.peak_heap, heap_in_use());
    ++given;
    int pick = static_cast<int>(random.next() % static_cast<std::uint64_t>(weights));
    for (const Weighted& k : keys) {
      pick -= k.weight;
      if (pick < 0) return k.key;
    }
    return key::ENTER;
  });

  std::printf("soak: %ld random keys, seed %llu, peak resident size before the first key %ld kB\n",
              total, static_cast<unsigned long long>(seed), resident_at_start);
  std::fflush(stdout);
  // The first tenth settles the program's own texts; its peak is the start.
  const auto began = std::chrono::steady_clock::now();
  const DriveResult result = driver.drive();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  set_watchdog(0);
  if (record_holds_calculation_alone()) end.peak_heap = std::max(end.peak_heap, heap_in_use());
  end.peak_resident_kb = status_kb("VmHWM");
  std::printf(
      "soak: %ld keys in %.1f s (%.0f keys/s), %d program runs, %ld bells, %ld printed "
      "lines\n",
      result.keys, seconds, static_cast<double>(result.keys) / seconds, result.runs, driver.bells(),
      driver.printed_lines());
  std::printf("soak: peak heap in use: %zu bytes over the first %ld keys, %zu bytes over all\n",
              start.peak_heap, warm_up, end.peak_heap);
  std::printf("soak: peak resident size %ld kB after the first %ld keys, %ld kB at the end\n",
              start.peak_resident_kb, warm_up, end.peak_resident_kb);
  if (result.violated) {
    std::printf("soak: INVARIANT VIOLATED: %s\n", result.message.c_str());
    return 1;
  }
  if (end.peak_heap > start.peak_heap + TEXT_SLACK) {
    std::printf("soak: FAILED: the heap grew by %zu bytes after the first %ld keys\n",
                end.peak_heap - start.peak_heap, warm_up);
    return 1;
  }
  std::printf("soak: passed\n");
  return 0;
}
