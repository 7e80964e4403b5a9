// The loan as one page of HTML to send or to print: the terms and the
// changes made to the schedule, the summary beside the plain schedule, the
// chart, the year-end lines and the schedule. It stands alone: no script,
// no font, image or style sheet from outside; its print style sheet breaks
// the page before each long table and repeats the tables' headings on each
// printed page, on Letter or A4. Every text from the loan is escaped. The
// page is also well-formed XML, so that any XML reader takes it.
#pragma once

#include <string>

#include "engine/loan.h"
#include "files/loan_file.h"
#include "files/output.h"

// The report of |loan|, read from |file| and made ready (ready_loan), into
// |out|; |today| (MM-DD-YYYY) is the date it was written. The reason the
// plain schedule cannot be worked out, or empty.
std::string write_report(Output& out, const Loan& loan, const LoanFile& file,
                         const std::string& today);
// The same report written to the file at |path|, whole or not at all
// (write_file_atomically): the reason it failed, or empty.
std::string write_report_file(const std::string& path, const Loan& loan, const LoanFile& file,
                              const std::string& today);
