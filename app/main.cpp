// The program on the real terminal. The command line is answered first:
// --help, --version, a bad option and the exports never touch the terminal.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <span>

#include "app/batch.h"
#include "app/command.h"
#include "app/options.h"
#include "app/program.h"
#include "files/open_loan_file.h"
#include "platform/terminal.h"

namespace {
// Ended by a signal: the shell's usual 128 + signal number; input that went
// away otherwise: 1.
int closed_status() {
  const int sig = TerminalBackend::closing_signal();
  return sig != 0 ? 128 + sig : EXIT_FAILURE;
}
}  // namespace

int main(int argc, char** argv) {
  // argv[0] is the program's name, when there is an argv[0] at all.
  const std::span<const char* const> args(argv, static_cast<std::size_t>(argc));
  const Options options = parse_options(args.empty() ? args : args.subspan(1));
  switch (options.action) {
    case Options::Action::help:
      std::cout << usage_text() << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case Options::Action::version:
      std::cout << version_text() << std::flush;
      return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
    case Options::Action::usage_error:
      say_error("", "", options.error);
      std::cerr << usage_text();
      return USAGE_ERROR_STATUS;
    case Options::Action::export_loan:
      return run_export(options.loan_path, options.request);
    case Options::Action::batch:
      return run_batch(batch_request(options));
    case Options::Action::run:
      break;
  }
  // A bad loan file is refused before the terminal is touched, and left as
  // it is.
  if (!options.loan_path.empty()) {
    const LoanFileRead refused = open_loan(options.loan_path);
    if (!refused.reason.empty()) {
      say_error(options.loan_path, refused.field, refused.reason);
      return USAGE_ERROR_STATUS;
    }
  }
  try {
    TerminalBackend terminal(chosen_printer_path(options, std::getenv(PRINTER_VARIABLE)),
                             chosen_printer_timeout(std::getenv(PRINTER_TIMEOUT_VARIABLE)));
    const ProgramOutcome outcome = run_program(terminal);
    terminal.restore();
    switch (outcome.end) {
      case ProgramEnd::exit_screen:
        if (outcome.unsaved_change.empty()) return EXIT_SUCCESS;
        // The file kept at the end: option F may have saved the loan in
        // another, or opened another, since the start.
        say_error(open_loan_file.path, "the last change was not saved", outcome.unsaved_change);
        return EXIT_FAILURE;
      case ProgramEnd::input_closed:
        return closed_status();
      case ProgramEnd::failure: {
        const std::string& detail = outcome.failure_detail;
        say_error("ended after a failure", "",
                  outcome.failure_text + (detail.empty() ? "" : " (" + detail + ")"));
        return EXIT_FAILURE;
      }
    }
    return EXIT_FAILURE;
  } catch (const InputClosed&) {
    return closed_status();
  } catch (const std::exception& e) {
    say_error("", "", e.what());
  } catch (...) {
    say_error("", "", "unknown failure");
  }
  return EXIT_FAILURE;
}
