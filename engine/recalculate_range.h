// Option R: an alternate payment from a chosen installment to the end of the
// schedule, the rest recalculated.
#pragma once

#include <string>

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

// Entered from the main menu; ends in the quick-scan or the main menu.
[[noreturn]] void recalculate_range();
