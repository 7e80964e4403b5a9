#include <cstdio>

#include "app/program.h"
#include "bench/bench.h"
#include "platform/headless.h"
#include "platform/keys.h"

// A long menu session: refused letters, a refusal and its wait, ESC redraws.
void bench_menu_session(int rounds) {
  HeadlessBackend b;
  b.press(key::ENTER);
  for (int i = 0; i < rounds; ++i) {
    b.press("z");
    b.press(key::UP);
    b.press("d");
    b.press(key::ENTER);
    b.press(key::ESC);
  }
  const double t0 = cpu_seconds();
  run_program(b);
  const double t1 = cpu_seconds();
  std::printf("headless menu session: %d keys, %.2f us CPU per key\n", b.keys_read(),
              (t1 - t0) * 1e6 / b.keys_read());
}
