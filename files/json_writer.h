// The JSON export: one document for a loan, its file's terms and runs with
// its figures and rows, its year lines or its summary.
#pragma once

#include <string>

#include "engine/loan.h"
#include "files/exports.h"
#include "files/loan_file.h"
#include "files/output.h"
#include "files/summary.h"

// One JSON document for |loan| and |file| as its file keeps it; |id|
// (already JSON) leads it when given. With |summary|, the summary; else the
// figures and the schedule's rows, or its year lines. Ends with a line end.
void write_json(Output& out, const ExportRequest& request, const Loan& loan, const LoanFile& file,
                const std::string* id, const LoanSummary* summary);
