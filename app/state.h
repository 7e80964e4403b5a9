// The state of the hub and start-up, and the one list of every folder's
// reset.
#pragma once

#include <string>

struct AppState {
  std::string start_loan_date;
  std::string start_first_payment_date;
  // False until the start screen has been shown once; then it is the exit screen.
  bool start_screen_shown = false;
  // The last letter read at the menu, upper-cased.
  std::string menu_choice;
  // The loan file's runs are still to be done again: after the terms
  // screen's first showing, which derives the figures afresh.
  bool loan_replay_pending = false;
  // Why the last change was not saved in the loan file; empty when it was,
  // or when there was none.
  std::string unsaved_change;
};

extern AppState app;

// Every folder's state back to its start-up value.
void reset_program_state();
