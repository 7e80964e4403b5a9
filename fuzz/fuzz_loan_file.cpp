// The loan-file fuzz target: each input is the text of a loan file. A broken
// property (see loan_file_property.h) aborts with what broke, and libFuzzer
// keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/loan_file_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken =
      loan_file_property_broken(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    std::fprintf(stderr, "loan file property broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
