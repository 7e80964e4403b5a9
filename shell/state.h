// The shell's own program-wide state. Start-up resets it with everything else.
#pragma once

#include <array>
#include <string>

struct ShellState {
  std::array<std::string, 7> title_lines;
  std::string blank_line;
  // While set, the terms entry screen only draws itself and enters the menu.
  bool first_showing = false;
  std::string start_loan_date;
  std::string start_first_payment_date;
  // False until the start screen has been shown once; then it is the exit screen.
  bool start_screen_shown = false;
  // Menu state.
  std::string menu_choice;
  std::string report_target;
  std::string summary_mode;
  int saved_installment_count = 0;
};

extern ShellState shell;

// Every Part's state back to its start-up value: shell, loan terms, frequency
// table, schedule and the terms screen's markers.
void reset_program_state();
