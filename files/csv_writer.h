// The CSV exports (RFC 4180: a header line, CR LF line ends, quotes only
// where a field needs them): the schedule, the year-end lines and the
// summary, each written into an Output from the loan it is given.
#pragma once

#include <string>

#include "engine/loan.h"
#include "files/output.h"
#include "files/summary.h"

// The header line, with the loan column first when |with_loan|; then one
// line per installment of |loan|, 1 to the final one, or per year line.
// |id| (when given) leads each line as the loan column.
void write_schedule_csv_header(Output& out, bool with_loan);
void write_schedule_csv(Output& out, const Loan& loan, const std::string* id);
void write_year_end_csv_header(Output& out, bool with_loan);
void write_year_end_csv(Output& out, const Loan& loan, const std::string* id);
// The summary's one line; the plain schedule's columns are empty without
// reworks.
void write_summary_csv_header(Output& out, bool with_loan);
void write_summary_csv(Output& out, const LoanSummary& s, const std::string* id);
