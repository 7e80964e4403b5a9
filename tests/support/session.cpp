#include "tests/support/session.h"

#include "app/start_up.h"
#include "app/state.h"

Session& Session::keys(std::initializer_list<std::string> keys) {
  for (const std::string& k : keys) {
    if (k.size() > 1 && k[0] != '\0') {
      backend_.type(k);
    } else {
      backend_.press(k);
    }
  }
  return *this;
}

void Session::prepare() {
  use_backend(backend_);
  reset_program_state();
  load_start_values();
  app.start_screen_shown = true;
}

std::string Session::row(int r, int col, int len) const {
  return screen().text(r, col, len);
}

std::string Session::row_trimmed(int r) const {
  std::string s = row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Session::dump() const {
  std::string out;
  for (int r = 1; r <= SCREEN_ROWS; ++r) out += row(r) + "\n";
  return out;
}
