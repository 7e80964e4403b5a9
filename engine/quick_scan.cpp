#include "engine/quick_scan.h"

#include <algorithm>
#include <string>

#include "engine/schedule.h"
#include "engine/schedule_terms.h"
#include "engine/state.h"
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
  switch (classify(program_loan, j)) {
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
      // Ends the whole grid, so a part-filled row gets no end number: with 130 installments the
      // third row starts at 121 and stops after 130. A count of 0 leaves here before any marker.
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
    print_within_row(installment_row_text(schedule, schedule.final_installment(count)));
  }
  set_colour(palette::normal);
}

// Terms cut at the table's 600 installments leave the last to pay the rest
// of the loan: the line that says so, or nothing for a schedule of the
// terms' own count, or one repaid before its last installment.
std::string cut_line(int count) {
  if (schedule.terms_count <= MAX_INSTALLMENTS || count < 1) return {};
  if (schedule.final_installment(count) != count) return {};
  std::string paid = format_picture("#######.##", {schedule.row(count).amount});
  paid.erase(0, paid.find_first_not_of(' '));
  return "Installment " + std::to_string(count) + " pays " + paid +
         " and ends the loan: the terms call for " + std::to_string(schedule.terms_count) + ".";
}

// Rows from earlier terms are said to be so below the grid, leaving the row
// right under it free for what the run has to say; a grid of more than eight
// lines leaves no row, and the main menu says it.
void note_earlier_terms(int count) {
  const int grid_lines = (count + 59) / 60;
  if (13 + grid_lines < EARLIER_TERMS_ROW) {
    show_earlier_terms_note(program_loan, EARLIER_TERMS_ROW);
  } else {
    hold_earlier_terms_note(program_loan);
  }
}
}  // namespace

void quick_scan() {
  quick_scan({}, {});
}

void quick_scan(std::string_view note) {
  quick_scan({}, note);
}

void quick_scan(const std::vector<std::string>& lines, std::string_view note) {
  set_viewport(11, 25);
  clear_viewport();
  title_bar(11, "--- Option \"Q\"..........Quick-scan Payment Schedule/History ---");
  ruler_line(12, 9);

  const int count =
      std::clamp(static_cast<int>(schedule_length(program_loan)), 0, MAX_INSTALLMENTS);
  show_grid(count);
  show_legend();
  show_final_payment(count);
  schedule.schedule_ready = true;

  // One grid line of 60 installments a row, from row 13 to row 22.
  int below_grid = 13 + (count + 59) / 60;
  if (const std::string cut = cut_line(count); !cut.empty()) {
    // A full grid leaves no row for it: the main menu shows it.
    if (below_grid <= 22) {
      center_on_row(below_grid++, cut);
    } else {
      hold_refusal_note(cut);
    }
  }
  note_earlier_terms(count);
  for (const std::string& line : lines) {
    if (below_grid <= 22) {
      center_on_row(below_grid++, fit_keeping_end(line, SCREEN_COLS - 2));
    } else {
      hold_menu_line(line);
    }
  }
  if (!note.empty()) {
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
