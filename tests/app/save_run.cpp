// A run of saves for the crash test: opens a loan file as the program does
// at start-up, then runs the whole program on the headless back end with
// keys that change the loan again and again. Each change is the terms
// screen's rate typed anew (9.25 and 11.50 in turn) and left with End, the
// schedule calculated with ENTER at both prompts and the quick-scan left, so
// the program saves the loan through its own path once a round. The file
// can only ever hold the loan at 11.50 or the loan at 9.25.
//
//   kestram8_save_run FILE ROUNDS
//
// Exit status 0 after the exit screen, 2 when the file is refused, 1 when
// the keys did not take the program to the exit screen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "files/open_loan_file.h"
#include "platform/headless.h"
#include "platform/keys.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE ROUNDS\n", argv[0]);
    return 2;
  }
  const LoanFileRead refused = open_loan(argv[1]);
  if (!refused.reason.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[1], refused.field.c_str(), refused.reason.c_str());
    return 2;
  }
  HeadlessBackend b;
  b.press(key::ENTER);
  const int rounds = std::atoi(argv[2]);
  for (int i = 0; i < rounds; ++i) {
    b.press("i");
    for (int down = 0; down < 3; ++down) b.press(key::DOWN);
    b.type(i % 2 == 0 ? "9.25" : "11.50");
    for (const std::string& k : {key::ENTER, key::END, key::ENTER, key::ENTER, key::ENTER})
      b.press(k);
  }
  b.press("e");
  b.press(key::ENTER);
  return run_program(b).end == ProgramEnd::exit_screen ? 0 : 1;
}
