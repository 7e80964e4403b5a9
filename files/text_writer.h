// The summary as text, for a person: its figures in columns, the plain
// schedule and the differences beside them when the loan holds reworks.
#pragma once

#include "files/output.h"
#include "files/summary.h"

void write_summary_text(Output& out, const LoanSummary& s);
