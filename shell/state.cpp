#include "shell/state.h"

#include "shell/line_input.h"

ShellState shell;

void reset_shell_state() {
  shell = ShellState{};
  line_input_result = LineInputResult{};
}
