// Figures for the notes, run with `make bench`. Each topic's benchmark lives
// in its own file under bench/; add one call line here for a new one.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/bench.h"

int main(int argc, char** argv) {
  std::string binary = argc > 1 ? argv[1] : "";
  if (binary.empty()) {
    const std::string self = argv[0];
    binary = self.substr(0, self.find_last_of('/') + 1) + "kestram8";
  }
  if (access(binary.c_str(), X_OK) == 0) {
    bench_real_binary(binary, 20);
    bench_typing_bytes(binary);
    bench_print_job(binary, 5);
  } else {
    std::printf("no binary at %s: real-terminal figures skipped\n", binary.c_str());
  }
  bench_menu_session(20000);
  bench_engine(2000);
  bench_balloon_entries(50);
  bench_chart_and_report(200);
  bench_rate_changes(2000);
  bench_batch(binary);
  return 0;
}
