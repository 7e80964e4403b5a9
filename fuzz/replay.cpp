// Replays fuzz inputs through the key driver and says what each one did:
//   kestram8_replay FILE...
// Prints the date and the keys first, so that a crash in the program still
// leaves the trail behind it. Exits 1 when any input breaks an invariant.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/key_driver.h"

int main(int argc, char** argv) {
  int broken = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      std::printf("%s: cannot be read\n", argv[i]);
      return 2;
    }
    if (bytes.empty()) continue;
    const StartChoice start = start_choice(static_cast<std::uint8_t>(bytes[0]));
    const std::vector<std::string> keys = keys_from_bytes(std::string_view(bytes).substr(1));
    std::string names;
    for (const std::string& k : keys) names += " " + key_name(k);
    std::printf("%s: date %s, a key every %ld polls (0: none), %zu keys:%s\n", argv[i],
                start.date.c_str(), start.poll_step, keys.size(), names.c_str());
    std::fflush(stdout);
    KeyDriver driver(start.date, start.poll_step);
    driver.abort_on_violation(false);
    driver.queue(keys);
    const DriveResult result = driver.drive();
    if (result.violated) {
      ++broken;
      std::printf("  VIOLATED: %s\n", result.message.c_str());
    } else {
      std::printf("  passed: %ld keys in %d runs, %ld bells, %ld printed lines\n", result.keys,
                  result.runs, driver.bells(), driver.printed_lines());
    }
  }
  return broken == 0 ? 0 : 1;
}
