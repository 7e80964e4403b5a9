#include "app/program.h"

#include <exception>
#include <string>

#include "app/menu.h"
#include "app/start_up.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"

namespace {
std::string failure_text(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown failure";
  }
}

// Shows what went wrong below the loan's rows and waits for a key. The loan
// terms and the schedule stay as they were.
void show_failure(const std::string& text) {
  set_viewport(11, 25);
  set_colour(palette::normal);
  clear_viewport();
  title_bar(11, " --- The last operation failed --- ");
  center_on_row(14, text);
  const std::string hint = "Press any key to return to the main menu.";
  center_on_row(16, hint);
  wait_key();
}

enum class Step { start_up, main_menu, first_step };
}  // namespace

ProgramOutcome run_program_from(Backend& b, const std::function<void()>& first_step,
                                bool keep_state) {
  if (!keep_state) use_backend(b);
  Step next = first_step ? Step::first_step : Step::start_up;
  // The menu has been reached since the last start-up: state is whole.
  bool state_sound = keep_state;
  for (;;) {
    try {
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
      return {ProgramEnd::exit_screen, ""};
    } catch (const InputClosed&) {
      return {ProgramEnd::input_closed, ""};
    } catch (...) {
      const std::string text = failure_text(std::current_exception());
      try {
        show_failure(text);
      } catch (const InputClosed&) {
        return {ProgramEnd::input_closed, ""};
      } catch (...) {
        return {ProgramEnd::failure, text};
      }
      if (!state_sound) return {ProgramEnd::failure, text};
      next = Step::main_menu;
    }
  }
}

ProgramOutcome run_program(Backend& b) {
  return run_program_from(b, nullptr);
}
