// Option R: an alternate payment from a chosen installment to the end of the
// schedule, the rest recalculated.
#pragma once

#include <string>

#include "shell/line_input.h"

// What the prompts take: nine characters of any kind for the alternate
// amount, three of a number for the installment to start at.
inline constexpr LineRequest ALTERNATE_ENTRY{InputKind::text, 9, Navigation::ignored};
inline constexpr LineRequest START_ENTRY{InputKind::number, 3, Navigation::ignored};

struct RangeState {
  // Stored as typed, not rounded to cents; 0 for none.
  double alternate_amount = 0;
  // The amount as shown: two decimals, further ones cut.
  std::string alternate_text;
  // As read; made whole when used.
  double start_installment = 0;
};

extern RangeState range_state;

void reset_range_state();

// N or 0 for none, an amount that starts with a digit 1 to 9, or any
// negative amount, in the upper-cased |entry|. A leading point, a leading 0
// followed by more, a plus sign or another letter is refused.
bool alternate_accepted(const std::string& entry);

// Entered from the main menu; ends in the quick-scan or the main menu.
[[noreturn]] void recalculate_range();
