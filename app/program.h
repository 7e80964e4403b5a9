// The one top-level loop: it runs start-up and the main menu and catches the
// unwinding signals that hand control between them.
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"

enum class ProgramEnd {
  exit_screen,   // ENTER at the exit screen
  input_closed,  // the terminal went away or a test's keys ran out
  failure,       // a failure that left no sound state to go back to
};

struct ProgramOutcome {
  ProgramEnd end = ProgramEnd::exit_screen;
  std::string failure_text;  // set for ProgramEnd::failure
  // Which printer failed and why, when a printer failure ended the program.
  std::string failure_detail;
  // Why the last change was not saved in the loan file, when the program
  // ended with it unsaved (the exit screen said so).
  std::string unsaved_change;
};

ProgramOutcome run_program(Backend& backend);

// Runs one routine under the same loop, as if it had been handed control:
// when it enters the main menu the loop carries on from there. Tests use it
// to start the program part-way, with state set up by hand.
ProgramOutcome run_program_from(Backend& backend, const std::function<void()>& first_step,
                                bool keep_state = false);
