// Option B: balloon, reduced and zero payments at single installments, one
// entry at a time, each followed by its recalculation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/schedule.h"
#include "shell/line_input.h"

// What the amount's prompt takes: nine characters of a number.
inline constexpr LineRequest BALLOON_AMOUNT_ENTRY{InputKind::number, 9, Navigation::ignored};

// The list has room for four blocks of ten entries.
inline constexpr int MAX_BALLOON_ENTRIES = 40;

struct BalloonState {
  // The next entry of this use of the option, from 1; it places the entry.
  std::int16_t entry_count = 0;
  // The current entry's amount, rounded to cents.
  double amount = 0;
  std::string amount_text;
};

extern BalloonState balloon_state;

void reset_balloon_state();

// Entered from the main menu; ends in the main menu, or in the quick-scan
// when anything was changed.
[[noreturn]] void balloon_payments();
// Row k with its heading on rows 24 and 25, black on white.
void show_row_at_bottom(int k, std::string_view heading);
