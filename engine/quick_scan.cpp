#include "engine/quick_scan.h"

#include <algorithm>
#include <string>

#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/picture.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"

namespace {
constexpr unsigned char VERTICAL_LINE = 179;

void show_marker(int j) {
  switch (classify(j)) {
    case InstallmentKind::balloon:
      set_colour(palette::bar);
      print_text("B");
      break;
    case InstallmentKind::regular:
      set_colour(palette::normal);
      print_text(j % 5 == 0 ? std::string(1, static_cast<char>(VERTICAL_LINE)) : "x");
      break;
    case InstallmentKind::zero_paid:
      set_colour(palette::bar);
      print_text("n");
      break;
    case InstallmentKind::low_payment:
      set_colour(palette::bar);
      print_text("l");
      break;
  }
  set_colour(palette::normal);
}

void show_grid(int count) {
  for (int i = 0; 60 * i + 1 <= MAX_INSTALLMENTS; ++i) {
    const int f = 60 * i + 1;
    locate(13 + i, 4);
    if (f < count) print_text(format_picture(" ### ", {f}));
    // Without its start number a line still begins in column 9.
    locate(13 + i, 9);
    for (int j = f; j <= f + 59; ++j) {
      if (j > count) return;
      show_marker(j);
    }
    print_line(format_picture(" ###", {f + 59}));
    print_line("");
  }
}

void show_legend() {
  struct Piece {
    const char* text;
    bool highlighted;
  };
  static const Piece legend[] = {{"   x=regular  ", false},
                                 {"n=none  ", false},
                                 {"n", true},
                                 {"=zero paid  ", false},
                                 {"B", true},
                                 {"=Balloon  ", false},
                                 {"l", true},
                                 {"=low payment  ", false},
                                 {" ESC/ENTER ", true},
                                 {"=Menu ", false}};
  locate(23, 1);
  for (const Piece& p : legend) {
    set_colour(p.highlighted ? palette::bar : palette::normal);
    print_text(p.text);
  }
  set_colour(palette::normal);
}

// Terms without a single payment leave the row under the heading empty.
void show_final_payment(int count) {
  set_colour(palette::value);
  locate(24, 1);
  print_line("Final Payment   Amount      Cost------>Total   Principal------>Total     Balance");
  if (count >= 1) {
    locate(25, 1);
    print_within_row(installment_row_text(schedule.final_installment(count)));
  }
  set_colour(palette::normal);
}

// Rows from earlier terms are said to be so below the grid, leaving the row
// right under it free for what the run has to say; a grid of more than eight
// lines leaves no row, and the main menu says it.
void note_earlier_terms(int count) {
  const int grid_lines = (count + 59) / 60;
  if (13 + grid_lines < EARLIER_TERMS_ROW) {
    show_earlier_terms_note(EARLIER_TERMS_ROW);
  } else {
    hold_earlier_terms_note();
  }
}
}  // namespace

void quick_scan() {
  quick_scan({});
}

void quick_scan(std::string_view note) {
  set_viewport(11, 25);
  clear_viewport();
  title_bar(11, "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---");
  ruler_line(12, 9);

  const int count = std::clamp(static_cast<int>(schedule_length()), 0, MAX_INSTALLMENTS);
  show_grid(count);
  show_legend();
  show_final_payment(count);
  schedule.schedule_ready = true;

  note_earlier_terms(count);
  if (!note.empty()) {
    // One grid line of 60 installments a row, from row 13 to row 22.
    const int below_grid = 13 + (count + 59) / 60;
    if (below_grid <= 22) {
      show_refusal_note(below_grid, note);
    } else {
      hold_refusal_note(note);
    }
  }
  for (;;) {
    locate(23, 1);
    if (line_input({InputKind::one_key}).last_key == "\r") break;
  }
  enter_main_menu();
}
