#include "shell/state.h"

#include "shell/line_input.h"
#include "shell/refusal_note.h"

ShellState shell;

void reset_shell_state() {
  shell = ShellState{};
  line_input_result = LineInputResult{};
  reset_refusal_note();
}
