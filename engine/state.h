// The loan the program holds: the one its screens show and rework and its
// loan file keeps. The engine's runs, the reports' sums and the exports
// never reach for it: they work on the Loan they are given, which the
// screens give as this one.
#pragma once

#include "engine/loan.h"
#include "engine/operations.h"

extern Loan program_loan;

// Called after each run a screen did on the program's loan, once it is done
// and recorded; nullptr for none. The loan file saves through it.
extern void (*after_recorded_run)();
// A run a screen did on the program's loan, passed on as it is; a run that
// was done is followed by the hook.
const RunResult& program_run(const RunResult& run);

// The program's loan without a schedule: no rows, no cursor, no count and
// no record of runs; and the reworking options' entries back to none.
void reset_engine_state();
