// The calculation run: it asks how many installments to work out, confirms
// the first cost and ends in the quick-scan.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/schedule.h"

// How many installments the run in progress computes: the count asked for,
// cut to the installment that repays the loan when one does so earlier.
extern std::int16_t count_to_calculate;

// Run from END on the terms screen. It stops at the installment that repays
// the loan, and stops with the schedule as it was when a balance would grow
// beyond what can be held to the cent. Ends in the quick-scan (which enters
// the main menu) or returns when the quick-scan is suppressed. Figures without
// value (loan_figures_valid) calculate nothing: a bell, and it returns.
void calculate_schedule();
void confirm_first_cost();

// The recalculation of the runs: compute_until_repaid, with the first cost
// shown for confirmation when |confirm| is set and installment 1 is among
// the rows. Figures beyond what can be held to the cent end it through
// stop_beyond_money_limit(kept).
int recalculate_until_repaid(int first, int last, std::optional<double> amount, bool confirm,
                             const Schedule& kept);

// A recalculation whose figures would grow beyond what can be held to the
// cent: the schedule is put back as it was kept, the user is told, and the
// main menu follows.
[[noreturn]] void stop_beyond_money_limit(const Schedule& kept);
