#include "app/state.h"

#include "engine/state.h"
#include "platform/console.h"
#include "reports/state.h"
#include "shell/state.h"
#include "terms/state.h"

AppState app;

// Each folder resets what it owns; the list of them is kept here only, in
// layer order. A folder with new state (the reports' page number, line count
// and sums; the reworks' alternate amount and balloon entries) adds its one
// reset call here. The printer's reset puts its width back to 80.
void reset_program_state() {
  printer().reset();
  reset_shell_state();
  reset_terms_state();
  reset_engine_state();
  reset_reports_state();
  app = AppState{};
}
