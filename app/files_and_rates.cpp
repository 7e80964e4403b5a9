#include "app/files_and_rates.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/menu.h"
#include "app/start_up.h"
#include "app/state.h"
#include "engine/rate_change_screen.h"
#include "engine/schedule.h"
#include "engine/state.h"
#include "files/open_loan_file.h"
#include "files/report_writer.h"
#include "platform/console.h"
#include "shell/line_input.h"
#include "shell/numbers.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "terms/state.h"
#include "terms/terms_screen.h"

TypedPath (*typed_path_rule)(const std::string& typed) = nullptr;

namespace {
// The rows of the screen: what it says of the file kept, the prompts, the
// path typed, and the rows that say why an entry was refused.
constexpr int FILE_ROW = 13;
constexpr int PATH_ROW = 18;
constexpr int PATH_REFUSAL_ROW = 20;
constexpr int QUESTION_ROW = 22;
constexpr int QUESTION_REFUSAL_ROW = 24;
// The choices' prompt, and the row below it for a key refused there.
constexpr int CHOICE_ROW = 21;
constexpr int CHOICE_REFUSAL_ROW = 23;

// A path as the screen's lines name it: whole when it fits, its end kept.
std::string shown_path(const std::string& path) {
  return fit_keeping_end(path, 40);
}

// What the program does with the loan now: the file it keeps it in, and on
// the row below, why that file is only read.
void show_file_lines() {
  const OpenLoanFile& open = open_loan_file;
  const std::string line = open.path.empty()
                               ? "The mortgage is kept in no loan file."
                               : "The mortgage is kept in " + shown_path(open.path) + ".";
  center_on_row(FILE_ROW, line);
  if (!open.path.empty() && !open.file.read_only.empty()) {
    center_on_row(FILE_ROW + 1,
                  fit_keeping_end("The file is only read: " + open.file.read_only + ".", 78));
  }
}

void show_option_screen(std::string_view title) {
  set_viewport(11, 25);
  set_colour(palette::normal);
  clear_viewport();
  title_bar(11, title);
  show_file_lines();
}

// The lines of a list, one under the other from one column, the block
// centred by its longest line.
void show_list(int first_row, std::initializer_list<std::string_view> lines) {
  std::size_t widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, line.size());
  const int column = centered_column(std::string(widest, ' '));
  int row = first_row;
  for (std::string_view line : lines) {
    locate(row++, column);
    print_text(line);
  }
}

// One key at the blinking mark on |row|, |column|, upper-cased.
std::string one_key_at(int row, int column) {
  locate(row, column);
  prompt_mark();
  locate(row, column + 2);
  return upper_case(line_input({InputKind::one_key}).last_key);
}

// Asks |question| on its row until Y or N: true for Y.
bool yes_at_question(const std::string& question) {
  const std::string asked = question + " Y/N ";
  locate(QUESTION_ROW, 1);
  print_within_row(std::string(SCREEN_COLS, ' '));
  center_on_row(QUESTION_ROW, asked);
  const int column = centered_column(asked) + static_cast<int>(asked.size());
  for (;;) {
    locate(QUESTION_ROW, column);
    prompt_mark();
    locate(QUESTION_ROW, column + 1);
    const std::string key = upper_case(line_input({InputKind::one_key}).last_key);
    if (key == "Y") return true;
    if (key == "N") return false;
    beep();
    show_refusal_note(QUESTION_REFUSAL_ROW,
                      "Press Y for yes or N for no; ESC returns to the menu.");
  }
}

// The rows below the prompts blank again, for the next entry.
void clear_below_path() {
  for (int row = PATH_REFUSAL_ROW; row <= 25; ++row) {
    locate(row, 1);
    print_within_row(std::string(SCREEN_COLS, ' '));
  }
}

// Reads a path at the mark on the path row, |refusal| (why the last one was
// refused) on the row below it; ENTER alone takes |enter_path|, or returns
// to the menu when there is none.
TypedPath ask_path(const std::string& refusal, const std::string& enter_path) {
  clear_below_path();
  locate(PATH_ROW, 1);
  print_within_row(std::string(SCREEN_COLS, ' '));
  locate(PATH_ROW, 4);
  prompt_mark();
  locate(PATH_ROW, 6);
  if (!refusal.empty()) {
    show_refusal_note_on_two_rows(PATH_REFUSAL_ROW,
                                  fit_keeping_end(refusal, 2 * (SCREEN_COLS - 2)));
  }
  const LineInput input = line_input(PATH_ENTRY);
  if (input.is_keep_signal() && enter_path.empty()) enter_main_menu();
  const std::string& typed = input.is_keep_signal() ? enter_path : input.entry_text;
  if (typed_path_rule != nullptr) return typed_path_rule(typed);
  return {typed, {}};
}

// The path's name as a reason names it, "house.json: " before the reason.
std::string path_reason(const std::string& path, std::string_view field, std::string_view reason) {
  std::string text = path + ": ";
  if (!field.empty()) text += std::string(field) + ": ";
  return text + std::string(reason);
}

// Keeps the file just saved in, its name beside the loan.
void keep_saved_file(const std::string& path) {
  keep_open_loan_file();
  app.unsaved_change.clear();
  show_loan_mark();
  hold_menu_line("The mortgage is saved in " + fit_keeping_end(path, 34) + " and kept there.");
}

// The loan the program holds with nothing of it lost when another takes its
// place: it is kept in a file, and its last change was saved there.
bool loan_saved() {
  return !open_loan_file.path.empty() && app.unsaved_change.empty();
}

// A screen that asks for a path until |take| takes one (it then does not
// return): |take| gives why it refused the path, shown below the path row
// when it is asked again, or nothing when the user chose not to go on.
// ENTER alone takes |enter_path| when there is one.
[[noreturn]] void ask_until_taken(std::string_view title, std::string_view what,
                                  const std::function<std::string(const std::string&)>& take,
                                  const std::string& enter_path = {}) {
  show_option_screen(title);
  center_on_row(15, what);
  center_on_row(16, enter_path.empty()
                        ? "or depress [ESC/ENTER] to return to the menu."
                        : "or depress [ENTER] for " + fit_keeping_end(enter_path, 24) +
                              ", [ESC] to return to the menu.");
  std::string refusal;
  for (;;) {
    const TypedPath typed = ask_path(refusal, enter_path);
    refusal = typed.refusal.empty() ? take(typed.path) : typed.refusal;
    if (!refusal.empty()) beep();
  }
}

// Saves the loan in the file at |path|, which the program then keeps. A file
// that exists is written over only when the user says so; a schedule whose
// reworks were made while no file kept it cannot be kept whole, and is
// given up only when the user says so.
std::string save_in_path(const std::string& path) {
  OpenLoanFile next;
  if (std::string why = take_file_to_save_in(path, next); !why.empty()) {
    return path_reason(path, "", why);
  }
  if (next.file.exists && !yes_at_question(shown_path(path) + " exists: replace it?")) return {};
  const Loan before = program_loan;
  if (!record_schedule_as_calculated(program_loan)) {
    if (!yes_at_question("Its reworks were made before it had a file: save its terms alone?")) {
      return {};
    }
    reset_engine_state();
    program_loan.keep_run_record = true;
  }
  if (std::string why = save_loan_in(next); !why.empty()) {
    program_loan = before;
    return path_reason(path, "", why);
  }
  keep_saved_file(path);
  enter_main_menu();
}

// Opens the loan file at |path| in place of the loan held, which stays as it
// is when the file is refused or the user keeps it. The terms are then
// drawn as start-up draws a loan file's, and the runs done again at the
// menu.
std::string open_path(const std::string& path) {
  OpenLoanFile next;
  if (const LoanFileRead read = read_loan_file_to_open(path, next); !read.reason.empty()) {
    return path_reason(path, read.field, read.reason);
  }
  if (!loan_saved() &&
      !yes_at_question("The mortgage shown is not saved: open the file all the same?")) {
    return {};
  }
  open_loan_file = std::move(next);
  app.unsaved_change.clear();
  reset_engine_state();
  reset_terms_state();
  load_start_values();
  load_loan_file_terms();
  if (const std::string& why = open_loan_file.file.read_only; !why.empty()) {
    hold_refusal_note("The loan file is opened read-only: " + why + ".");
  }
  terms_state.first_showing = true;
  run_terms_screen();
}

// The report's file for ENTER alone: the loan file's name with .html in
// place of .json (or after it), or kestram8.html in the working directory.
std::string report_path_by_default() {
  std::string path = open_loan_file.path;
  if (path.empty()) return "kestram8.html";
  if (path.ends_with(".json")) path.resize(path.size() - 5);
  return path + ".html";
}

// Writes the report of the loan held to |path|, then says where it went at
// the menu. A file that exists is written over only when the user says so,
// and never the loan file the mortgage is kept in.
std::string report_to_path(const std::string& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  if (exists && !open_loan_file.path.empty() &&
      std::filesystem::equivalent(path, open_loan_file.path, error)) {
    return path_reason(path, "", "the mortgage is kept in it: type another name");
  }
  if (exists && !yes_at_question(shown_path(path) + " exists: replace it?")) return {};
  if (std::string why =
          write_report_file(path, program_loan, current_loan(program_loan), system_date());
      !why.empty()) {
    return path_reason(path, "", why);
  }
  const std::string where = std::filesystem::absolute(path, error).string();
  hold_menu_line("The report is written to " + fit_keeping_end(where.empty() ? path : where, 50) +
                 ".");
  enter_main_menu();
}

void show_choices() {
  show_option_screen("--- Option \"F\"..........Files and Rate changes ---");
  show_list(
      15, {"[V] a new interest RATE from a chosen payment on",
           "[S] SAVE the mortgage as a loan file", "[O] OPEN a loan file in place of this mortgage",
           "[R] a REPORT of the mortgage to print or send (HTML)"});
  center_on_row(19, "Type [V], [S], [O] or [R], or depress [ESC/ENTER] to return to the menu.");
}

// V and R work on a schedule, refused as the menu's options refuse without
// one.
void need_schedule(char letter, std::string_view name) {
  if (schedule.schedule_ready) return;
  set_viewport(11, 25);
  set_colour(palette::normal);
  clear_viewport();
  locate(14, 1);
  refuse_without_schedule(letter, name);
}
}  // namespace

void files_and_rates() {
  show_choices();
  for (;;) {
    const std::string key = one_key_at(CHOICE_ROW, 38);
    if (key == "\r") enter_main_menu();
    if (key == "V") {
      need_schedule('V', "RATE change");
      change_rate();
    }
    if (key == "R") {
      need_schedule('R', "REPORT");
      ask_until_taken("--- Option \"F\"......Write a report of the mortgage ---",
                      "Type the name of the file to write the report in,", report_to_path,
                      report_path_by_default());
    }
    if (key == "S") {
      ask_until_taken("--- Option \"F\"........Save the mortgage as a loan file ---",
                      "Type the name of the loan file to save the mortgage in,", save_in_path);
    }
    if (key == "O") {
      ask_until_taken("--- Option \"F\"..............Open a loan file ---",
                      "Type the name of the loan file to open,", open_path);
    }
    beep();
    show_refusal_note(CHOICE_REFUSAL_ROW, "Press V, S, O or R; ESC or ENTER returns to the menu.");
  }
}
