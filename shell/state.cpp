/*
 * Defines the shared screen texts and resets them with the refusal note.
 */
#include "shell/state.h"

#include "shell/refusal_note.h"

ShellState shell;

void reset_shell_state() {
  shell = ShellState{};
  reset_refusal_note();
}
