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

// The mark beside the loan opened from the file at |path|, in place of
// " Sample Data ": the file's name, cut to fit the mark's 13 columns with a
// blank either side ("~" ends a name cut short), centred.
std::string loan_file_mark(const std::string& path);
// With a loan file open, after the start screen: the file read again (the
// restart letter starts from the file, not from the copy in memory). A
// file that is now refused, or opened read-only, is said at the menu.
void read_loan_file_again();
// The program keeps the loan file open_loan_file names (the command line's,
// or the one option F saved the loan in or opened), or none: each run is
// saved in it and recorded, and its name stands beside the loan in place of
// " Sample Data ".
void keep_open_loan_file();
// With a loan file open: its loan as last saved in place of the sample loan
// (the runs wait for the menu). A loan file still missing keeps the sample
// loan, and saves nothing until the first change.
void load_loan_file_terms();
// Saves a change to the loan file; a failed save is said at the menu and
// the loan stays in memory for the next change to try again.
void save_loan_file();
