// The fuzz target: the first byte chooses the date the program starts on,
// the second the loan file it opens, the rest are the keys a user types (see
// fuzz_input). A failed invariant aborts with the key trail, and libFuzzer
// keeps the input.
//
// With KESTRAM8_FUZZ_TALLY set to a file name, each fuzzing process adds a
// line to it as it ends: the inputs it ran and the keys they held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/key_driver.h"

namespace {
long long inputs_run = 0;
long long keys_tried = 0;

void write_tally() {
  const char* file = std::getenv("KESTRAM8_FUZZ_TALLY");
  if (file == nullptr || inputs_run == 0) return;
  if (std::FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%lld inputs %lld keys\n", inputs_run, keys_tried);
    std::fclose(f);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (inputs_run++ == 0) std::atexit(write_tally);
  KeyDriver driver(fuzz_input(std::string_view(reinterpret_cast<const char*>(data), size)));
  keys_tried += driver.drive().keys;
  return 0;
}
