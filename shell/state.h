// The program-wide texts every screen draws with. Start-up sets them.
#pragma once

#include <array>
#include <string>

struct ShellState {
  std::array<std::string, 7> title_lines;
  std::string blank_line;
};

extern ShellState shell;

// The shell's state back to its start-up value.
void reset_shell_state();
