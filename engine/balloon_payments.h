// Option B: balloon, reduced and zero payments at single installments, one
// entry at a time, each followed by its recalculation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/schedule.h"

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
// Installments f onwards recomputed with the amounts they already hold, then
// settled. Figures beyond what can be held to the cent put |kept| back.
void recalculate_from(int f, const Schedule& kept);
// Row k with its heading on rows 24 and 25, black on white.
void show_row_at_bottom(int k, std::string_view heading);
