/*
 * Reads one entry key by key until ENTER, a navigation key or, for one-key requests, the first key
 * taken ends it. Each key is tried as navigation, then as ESC, then as a character to take, and
 * last as Backspace or ENTER. Allowances live for one entry: taking a character spends its
 * allowance and Backspace gives it back.
 */
#include "shell/line_input.h"

#include <algorithm>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"
#include "shell/line_rules.h"
#include "shell/palette.h"
#include "shell/refusal_note.h"
#include "shell/signals.h"

namespace {
struct NavigationKey {
  const std::string& key;
  nav::Request request;
};

nav::Request navigation_request(const std::string& key) {
  static const NavigationKey keys[] = {{key::UP, nav::previous},   {key::DOWN, nav::next},
                                       {key::PGUP, nav::previous}, {key::PGDN, nav::next},
                                       {key::END, nav::last},      {key::HOME, nav::first}};
  for (const auto& k : keys) {
    if (key == k.key) return k.request;
  }
  return nav::none;
}

void take_back_last(LineInput& r, Allowances& allow) {
  const char removed = r.entry_text.back();
  r.entry_text.pop_back();
  // A once-only character that is taken back may be typed again.
  if (bool* a = allow.for_char(removed)) *a = true;
  // The removed character stays visible, blinking, until overwritten.
  const int row = cursor_row();
  // With a move pending the reported column is used as it stands; otherwise the cursor is one past
  // the removed character.
  const int col = screen().move_pending() ? cursor_col() : cursor_col() - 1;
  locate(row, col);
  set_colour(palette::blinking);
  print_text(std::string_view(&removed, 1));
  locate(row, col);
  set_colour(palette::normal);
}

}  // namespace

LineInput line_input(const LineRequest& request) {
  LineInput r;
  const bool one_key = is_one_key(request.kind);
  const bool numeric = is_numeric(request.kind);
  // A length below 1 still admits one character.
  const int limit = one_key ? 1 : std::max(request.length, 1);
  Allowances allow;

  for (;;) {
    const std::string key = wait_key();
    take_away_refusal_note();
    if (const nav::Request wanted = navigation_request(key); wanted != nav::none) {
      if (request.navigation == Navigation::ignored) continue;
      // Text typed before the navigation key goes back with it in entry_text.
      r.nav_request = wanted;
      r.last_key = key;
      return r;
    }
    if (key == key::ESC) enter_main_menu();
    if (key.size() != 1) continue;  // other extended keys
    const char c = key[0];

    bool* allowance = nullptr;
    const bool take = key_taken(numeric, c, allow, allowance);

    if (take) {
      if (one_key) {
        // The key is not shown: a blank stands in its place, and the cursor
        // stays where the prompt put it, so that a prompt that asks again
        // after a refused key never walks off its row or scrolls the screen.
        r.last_key = key;
        const CursorState at = screen().cursor_state();
        print_text(" ");
        screen().restore_cursor(at);
        return r;
      }
      // Tested before the allowance is spent, so a character refused by a full entry does not use
      // it up.
      if (static_cast<int>(r.entry_text.size()) >= limit) {
        beep();
        continue;
      }
      if (allowance) *allowance = false;
      r.entry_text += c;
      print_text(key);
      continue;
    }
    if (c == 8) {
      if (!r.entry_text.empty()) take_back_last(r, allow);
      continue;
    }
    if (c == 13) {
      r.last_key = key;
      if (r.entry_text.empty()) {
        r.entry_text = "\r";
      } else {
        // Blanks the rest of the field, wiping characters left blinking by Backspace: limit 8 with
        // 3 typed prints 5 blanks.
        print_text(std::string(static_cast<std::size_t>(limit) - r.entry_text.size(), ' '));
      }
      return r;
    }
  }
}
