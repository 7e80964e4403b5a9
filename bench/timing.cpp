/*
 * Reads process CPU time and a steady wall clock in seconds; the latter serves only for
 * differences.
 */
#include <chrono>
#include <ctime>

#include "bench/bench.h"

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
