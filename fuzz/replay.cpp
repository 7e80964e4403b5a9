// Replays fuzz inputs through the key driver and says what each one did:
//   kestram8_replay [--loan-file] FILE...
// Prints the date and the keys first, so that a crash in the program still
// leaves the trail behind it; with --loan-file, also the loan file as each
// input left it. Exits 1 when any input breaks an invariant.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/key_driver.h"

int main(int argc, char** argv) {
  int broken = 0;
  const bool show_file = argc > 1 && std::strcmp(argv[1], "--loan-file") == 0;
  for (int i = show_file ? 2 : 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      std::printf("%s: cannot be read\n", argv[i]);
      return 2;
    }
    if (bytes.empty()) continue;
    const FuzzInput input = fuzz_input(bytes);
    std::string names;
    for (const std::string& k : input.keys) names += " " + key_name(k);
    std::printf("%s: date %s, a key every %ld polls (0: none), %s, %zu keys:%s\n", argv[i],
                input.start.date.c_str(), input.start.poll_step,
                loan_file_starts()[input.loan_file].name, input.keys.size(), names.c_str());
    std::fflush(stdout);
    KeyDriver driver(input);
    driver.abort_on_violation(false);
    const DriveResult result = driver.drive();
    if (result.violated) {
      ++broken;
      std::printf("  VIOLATED: %s\n", result.message.c_str());
    } else {
      std::printf("  passed: %ld keys in %d runs, %ld bells, %ld printed lines, %ld saves\n",
                  result.keys, result.runs, driver.bells(), driver.printed_lines(),
                  driver.saves_checked());
    }
    if (show_file && !driver.loan_path().empty()) {
      std::ifstream file(driver.loan_path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
      std::printf("  the loan file:\n%s", file ? text.c_str() : "  (missing)\n");
    }
  }
  return broken == 0 ? 0 : 1;
}
