// The fuzz target: the first byte chooses the date the program starts on,
// the rest are the keys a user types (see keys_from_bytes). A failed
// invariant aborts with the key trail, and libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/key_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const StartChoice start = start_choice(data[0]);
  KeyDriver driver(start.date, start.poll_step);
  driver.queue(
      keys_from_bytes(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)));
  driver.drive();
  return 0;
}
