#pragma once

#include <string>

// From launch (or the restart letter) to the first picture; ends by entering
// the main menu through the terms screen's first showing.
[[noreturn]] void start_up();

// The start values: the blank line, the sample loan, the frequency table,
// today's dates (kept for option I) and the lender. Start-up loads them after
// the start screen; test sessions load them the same way.
void load_start_values();

// One month after a MM-DD-YYYY date, the day cut to the new month's length.
std::string first_payment_date_after(const std::string& date);
