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

// With a loan file open: its loan as last saved in place of the sample loan
// (the runs wait for the menu). A loan file still missing keeps the sample
// loan, and saves nothing until the first change.
void load_loan_file_terms();
// Saves a change to the loan file; a failed save is said at the menu and
// the loan stays in memory for the next change to try again.
void save_loan_file();
