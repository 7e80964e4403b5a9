// Replays loan-file fuzz inputs through the property the loan-file fuzzer
// checks, and says what each one did:
//   kestram8_replay_loan_file FILE...
// Exits 1 when any input breaks the property.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "files/loan_file.h"
#include "fuzz/loan_file_property.h"

int main(int argc, char** argv) {
  int broken = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      std::printf("%s: cannot be read\n", argv[i]);
      return 2;
    }
    std::printf("%s: %zu bytes\n", argv[i], text.size());
    std::fflush(stdout);
    if (const std::string why = loan_file_property_broken(text); !why.empty()) {
      ++broken;
      std::printf("  BROKEN: %s\n", why.c_str());
    } else {
      Loan loan;
      const LoanFileRead read = read_loan_file_text(text, loan);
      if (read.loan) {
        std::printf("  opens: %zu runs\n", read.loan->runs.size());
      } else {
        std::printf("  refused: %s%s%s\n", read.field.c_str(), read.field.empty() ? "" : ": ",
                    read.reason.c_str());
      }
    }
  }
  return broken == 0 ? 0 : 1;
}
