// Never write what cannot be read: a loan file's text, before it is saved,
// is read back through the reader in this process, its runs done again, and
// set beside the loan the program holds.
#pragma once

#include <string>

// Why |text| does not reopen as the loan the program holds, or empty when it
// does: the reader takes it; its replay gives every schedule row bit for
// bit, the schedule's length, its dated rows and its readiness; it saves
// again as the same text; and every export (the summary, the schedule and
// the year-end summaries as CSV and JSON, the print job at 80 and at 132
// columns) runs on it without an exception. The program is left exactly as
// it was: its loan (HeldLoan), its reports' state and its back end.
std::string saved_text_reopens(const std::string& text);
