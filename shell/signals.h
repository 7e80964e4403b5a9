// The unwinding signals of the program's control flow. Each is thrown where
// control is handed on and caught by the one top-level loop (run_program in
// app/program.cpp).
#pragma once

// ESC at any prompt, or an option that has finished: the main menu afresh.
struct EnterMainMenu {};
// The hidden restart letter: start-up from its first step.
struct RestartProgram {};
// ENTER at the exit screen.
struct EndProgram {};

[[noreturn]] inline void enter_main_menu() {
  throw EnterMainMenu{};
}
[[noreturn]] inline void restart_program() {
  throw RestartProgram{};
}
[[noreturn]] inline void end_program() {
  throw EndProgram{};
}
