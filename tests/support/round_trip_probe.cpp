// The new process of the round trip: opens the loan file it is given as the
// program does (then start-up and the main menu on the headless back end,
// dated as the session that saved it), and writes what it holds on standard
// output as sections: the schedule, option P's bytes at 80 and 132 columns,
// the text the loan it read saves as, and the text after the replay.
// Usage: round_trip_probe FILE MM-DD-YYYY
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/program.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "tests/support/round_trip.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: round_trip_probe FILE MM-DD-YYYY\n";
    return 2;
  }
  const std::string today = argv[2];
  const LoanFileRead refused = open_loan(argv[1]);
  if (!refused.reason.empty() || !open_loan_file.saved) {
    std::cerr << "the file was refused: " << refused.field << ": "
              << (refused.missing ? "missing" : refused.reason) << '\n';
    return 2;
  }
  Sections sections;
  sections["resaved"] = loan_file_text(*open_loan_file.saved);
  // ENTER at the start screen; the terms screen's first showing enters the
  // main menu, which does the runs again and waits for a choice.
  HeadlessBackend b(today);
  b.press(key::ENTER);
  const ProgramOutcome out = run_program(b);
  if (out.end == ProgramEnd::failure) {
    std::cerr << "the program failed: " << out.failure_text << '\n';
    return 1;
  }
  sections["replayed"] = loan_file_text(current_loan(program_loan));
  sections["schedule"] = schedule_dump();
  sections.merge(print_jobs_here(today));
  std::cout << encode_sections(sections) << std::flush;
  // Nothing is left to tidy: the process ends here, without the exit
  // handlers, whose leak check under the sanitizers costs more than the
  // probe's whole work.
  std::_Exit(std::cout ? 0 : 1);
}
