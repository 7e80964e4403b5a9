// The command line's exports: a loan file (or standard input) exported on
// standard output (the batch filter, one loan a line, is app/batch.h). Each
// loan is read into a Loan of its own; what went wrong is said on standard
// error, one line each, and the exit status says how it went.
#pragma once

#include <string>

#include "files/exports.h"

inline constexpr int EXPORT_OK = 0;
// Standard output could not be written, or a batch line was bad.
inline constexpr int EXPORT_FAILED = 1;
// The loan, or what was asked of it, was refused.
inline constexpr int EXPORT_REFUSED = 2;

// The program's one form of error line on standard error:
// "kestram8: WHERE: FIELD: REASON", each of WHERE and FIELD left out with
// its ": " when it is empty.
void say_error(const std::string& where, const std::string& field, const std::string& reason);
// The same line as text, its line end included.
std::string error_line(const std::string& where, const std::string& field,
                       const std::string& reason);

// The export of the loan file at |path| ("-": standard input) on standard
// output; messages on standard error. Returns the exit status.
int run_export(const std::string& path, const ExportRequest& request);
