/*
 * Judges characters by one rule, whether typed singly or checked as a whole text.
 */
#include "shell/line_rules.h"

#include <algorithm>
#include <cstddef>

// Spends nothing itself: the caller must clear the allowance once the character is really taken.
bool key_taken(bool numeric, char c, Allowances& allow, bool*& allowance) {
  if (!numeric) return c >= 32 && c <= 122;
  allowance = allow.for_char(c);
  return (allowance && *allowance) || (c >= '0' && c <= '9');
}

bool entry_typeable(const LineRequest& request, std::string_view text) {
  const bool numeric = is_numeric(request.kind);
  const std::size_t limit =
      is_one_key(request.kind) ? 1 : static_cast<std::size_t>(std::max(request.length, 1));
  if (text.size() > limit) return false;
  // Starts with fresh allowances and spends them in order, as typing the text would.
  Allowances allow;
  for (const char c : text) {
    bool* allowance = nullptr;
    if (!key_taken(numeric, c, allow, allowance)) return false;
    if (allowance) *allowance = false;
  }
  return true;
}
