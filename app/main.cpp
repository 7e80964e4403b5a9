// The program on the real terminal. Arguments are not used.
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/program.h"
#include "platform/terminal.h"

namespace {
// Ended by a signal: the shell's usual 128 + signal number; input that went
// away otherwise: 1.
int closed_status() {
  const int sig = TerminalBackend::closing_signal();
  return sig != 0 ? 128 + sig : EXIT_FAILURE;
}
}  // namespace

int main() {
  try {
    TerminalBackend terminal;
    const ProgramOutcome outcome = run_program(terminal);
    terminal.restore();
    switch (outcome.end) {
      case ProgramEnd::exit_screen:
        return EXIT_SUCCESS;
      case ProgramEnd::input_closed:
        return closed_status();
      case ProgramEnd::failure:
        std::cerr << "KESTRAM8 ended after a failure: " << outcome.failure_text << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_FAILURE;
  } catch (const InputClosed&) {
    return closed_status();
  } catch (const std::exception& e) {
    std::cerr << "KESTRAM8: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "KESTRAM8: unknown failure\n";
  }
  return EXIT_FAILURE;
}
