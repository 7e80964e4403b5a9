#include "app/program.h"

#include <exception>
#include <string>

#include "app/menu.h"
#include "app/start_up.h"
#include "app/state.h"
#include "platform/keys.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"

namespace {
struct Failure {
  std::string text;
  // Which printer failed and why; empty for other failures.
  std::string detail;
};

Failure failure_of(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PrinterFailure& e) {
    return {e.what(), e.detail()};
  } catch (const std::exception& e) {
    return {e.what(), ""};
  } catch (...) {
    return {"Unknown failure", ""};
  }
}

// Shows what went wrong below the loan's rows and waits for a key. The loan
// terms and the schedule stay as they were.
void show_failure(const Failure& failure) {
  set_viewport(11, 25);
  set_colour(palette::normal);
  clear_viewport();
  title_bar(11, " --- The last operation failed --- ");
  center_on_row(14, failure.text);
  if (!failure.detail.empty()) center_on_row(15, fit_keeping_end(failure.detail, SCREEN_COLS));
  const std::string hint = "Press any key to return to the main menu.";
  center_on_row(16, hint);
  wait_key();
}

// While a printer keeps a job waiting, ESC stops the job as it does between
// two printed lines; other keys are lost, as they are while printing.
void stop_on_escape() {
  if (read_key() == key::ESC) enter_main_menu();
}

// However a step ends (it returns, ESC, a failure), a print job it began
// ends with it, before the failure is shown.
struct PrintJobEnd {
  PrintJobEnd() = default;
  PrintJobEnd(const PrintJobEnd&) = delete;
  PrintJobEnd& operator=(const PrintJobEnd&) = delete;
  ~PrintJobEnd() { end_print_job(); }
};

enum class Step { start_up, main_menu, first_step };
}  // namespace

ProgramOutcome run_program_from(Backend& b, const std::function<void()>& first_step,
                                bool keep_state) {
  if (!keep_state) use_backend(b);
  set_printer_wait(stop_on_escape);
  Step next = first_step ? Step::first_step : Step::start_up;
  // The menu has been reached since the last start-up: state is whole.
  bool state_sound = keep_state;
  for (;;) {
    try {
      const PrintJobEnd job_end;
      switch (next) {
        case Step::start_up:
          state_sound = false;
          start_up();
          break;
        case Step::first_step:
          first_step();
          break;
        case Step::main_menu:
          state_sound = true;
          main_menu();
      }
      // A routine that returns hands control to the menu as well.
      next = Step::main_menu;
    } catch (const EnterMainMenu&) {
      next = Step::main_menu;
    } catch (const RestartProgram&) {
      next = Step::start_up;
    } catch (const EndProgram&) {
      return {ProgramEnd::exit_screen, "", "", app.unsaved_change};
    } catch (const InputClosed&) {
      return {ProgramEnd::input_closed, "", "", ""};
    } catch (...) {
      const Failure failure = failure_of(std::current_exception());
      const ProgramOutcome ended{ProgramEnd::failure, failure.text, failure.detail, ""};
      try {
        show_failure(failure);
      } catch (const InputClosed&) {
        return {ProgramEnd::input_closed, "", "", ""};
      } catch (...) {
        return ended;
      }
      if (!state_sound) return ended;
      next = Step::main_menu;
    }
  }
}

ProgramOutcome run_program(Backend& b) {
  return run_program_from(b, nullptr);
}
