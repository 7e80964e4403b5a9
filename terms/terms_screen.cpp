#include "terms/terms_screen.h"

#include "platform/console.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"
#include "terms/loan_terms.h"

TermsScreenState terms_state;

void show_terms_fields() {
  set_viewport(1, 25);
  paint_bar(1, 7, 4);
  locate(1, centered_column(shell.title_lines[0]));
  print_line(shell.title_lines[0]);
  set_colour(7, 1);
  terms_state.summary_pending = true;
  for (int n = 1; n <= FIELD_COUNT; ++n) {
    const TermsField& f = loan_terms.field(n);
    locate(n + 1, 1);
    set_colour(1, 3);
    const int dots = 30 - static_cast<int>(f.label.size());
    print_text("  " + std::string(f.label) + std::string(dots > 0 ? dots : 0, '.'));
    set_colour(0, 7);
    const int blanks = 47 - static_cast<int>(f.text.size());
    print_text(" " + f.text + std::string(blanks > 0 ? blanks : 0, ' '));
  }
  if (!terms_state.sample_flag) {
    locate(5, 50);
    set_colour(7, 4);
    print_text(" Sample Data ");
    terms_state.sample_flag = true;
  }
  set_colour(7, 1);
}

void terms_screen() {
  show_terms_fields();
  if (shell.first_showing) {
    shell.first_showing = false;
    enter_main_menu();
  }
  // Option I: the field walk is built with the field parsing.
  enter_main_menu();
}
