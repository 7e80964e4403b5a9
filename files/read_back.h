// Never write what cannot be read: a loan file's text, before it is saved,
// is read back through the reader into a loan of its own, its runs done
// again, and set beside the loan it was written from.
#pragma once

#include <string>

#include "engine/loan.h"

// Why |text| does not reopen as |held|, or empty when it does: the reader
// takes it; its replay gives every schedule row bit for bit, the schedule's
// length, its dated rows, its readiness and the terms its rows were made
// from; it saves again as the same text; and every export (the summary, the
// schedule and the year-end summaries as CSV and JSON, the print job at 80
// and at 132 columns) runs on it without an exception. Nothing of |held|
// or of the program is touched: the print jobs give back the back end and
// the reports' state they borrow.
std::string saved_text_reopens(const std::string& text, const Loan& held);
