// Checks that fuzz and soak builds (KESTRAM8_CHECKED) make where an ordinary
// build carries on or reports a failure: there they stop the program at once,
// so that the fuzzer keeps the keys and the stack shows the way there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef KESTRAM8_CHECKED
inline constexpr bool CHECKED_BUILD = true;
#else
inline constexpr bool CHECKED_BUILD = false;
#endif

// In a checked build: prints what went wrong and aborts. Otherwise nothing.
inline void stop_if_checked(std::string_view what) {
  if constexpr (CHECKED_BUILD) {
    std::fprintf(stderr, "CHECK FAILED: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
  }
}
