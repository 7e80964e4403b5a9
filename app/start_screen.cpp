/*
 * Draws the framed title screen and waits for ENTER, serving as both the first and the last screen
 * of the program. Which of the two it is hangs on app.start_screen_shown alone. The first call
 * sets that flag and returns to its caller, and a later one clears the screen and calls
 * end_program. The text comes from shell.title_lines, which must be filled before the call.
 */
#include "app/start_screen.h"

#include <string>

#include "app/state.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/refusal_note.h"
#include "shell/screen_helpers.h"
#include "shell/signals.h"
#include "shell/state.h"

namespace {
// Codes above 127 do not fit a signed char, hence the casts.
constexpr char TOP_LEFT = static_cast<char>(201);
constexpr char HORIZONTAL = static_cast<char>(205);
constexpr char TOP_RIGHT = static_cast<char>(187);
constexpr char VERTICAL = static_cast<char>(186);
constexpr char BOTTOM_LEFT = static_cast<char>(200);
constexpr char BOTTOM_RIGHT = static_cast<char>(188);
constexpr char LEFT_TEE = static_cast<char>(204);
constexpr char RIGHT_TEE = static_cast<char>(185);

// 1 + 76 + 1 = 78 cells, so an edge begun at column 2 ends at column 79, under the right-hand side
// bar.
std::string frame_edge(char left, char right) {
  return left + std::string(76, HORIZONTAL) + right;
}

// Reads entries 0 to 6. The rows chosen keep the groups clear of the dividers draw_frame puts on
// rows 8 and 11.
void show_title_lines() {
  const auto& t = shell.title_lines;
  locate(6, 1);
  center_message(t[0]);
  locate(9, 1);
  center_message(t[1]);
  center_message(t[2]);
  locate(15, 1);
  center_message(t[3]);
  center_message(t[4]);
  center_message(t[5]);
  locate(19, 1);
  center_message(t[6]);
}

void draw_frame() {
  locate(4, 2);
  print_text(frame_edge(TOP_LEFT, TOP_RIGHT));
  for (int row = 5; row <= 19; ++row) {
    locate(row, 2);
    print_text(std::string(1, VERTICAL));
    locate(row, 79);
    print_text(std::string(1, VERTICAL));
  }
  locate(20, 2);
  print_text(frame_edge(BOTTOM_LEFT, BOTTOM_RIGHT));
  // The dividers come after the sides, so that their tees replace the plain bars already on rows 8
  // and 11.
  locate(8, 2);
  print_line(frame_edge(LEFT_TEE, RIGHT_TEE));
  locate(11, 2);
  print_line(frame_edge(LEFT_TEE, RIGHT_TEE));
}
}  // namespace

void start_exit_screen() {
  set_viewport(1, 24);
  set_colour(palette::normal);
  clear_viewport();
  show_title_lines();
  draw_frame();

  // The flag still tells of earlier showings here, as it is set only once ENTER has been read.
  const std::string prompt = app.start_screen_shown ? " Press [ENTER] to return to DOS "
                                                    : " Depress [ENTER] to start KESTRAM8 ";
  locate(23, centered_column(prompt));
  set_colour(palette::bar);
  print_line(prompt);
  set_colour(palette::normal);
  // Leaving now loses the change the loan file could not take: said above
  // the prompt, on the row the screen leaves blank.
  if (app.start_screen_shown && !app.unsaved_change.empty()) {
    show_refusal_note(22, "The last change was not saved: " + app.unsaved_change + ".");
  }

  // Only ENTER leaves this screen; ESC and every other key do nothing.
  while (wait_key() != key::ENTER) {
  }
  if (!app.start_screen_shown) {
    app.start_screen_shown = true;
    return;
  }
  clear_viewport();
  end_program();
}
