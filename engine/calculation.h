// The calculation run: it asks how many installments to work out, confirms
// the first cost and ends in the quick-scan.
#pragma once

#include "shell/line_input.h"

// What the first cost's prompt takes: seven characters of a number.
inline constexpr LineRequest FIRST_COST_ENTRY{InputKind::number, 7, Navigation::ignored};

// Run from END on the terms screen. It stops at the installment that repays
// the loan, and stops with the schedule as it was when a balance would grow
// beyond what can be held to the cent. Ends in the quick-scan (which enters
// the main menu) or returns when the quick-scan is suppressed. Figures without
// value (loan_figures_valid) calculate nothing: a bell, and it returns.
void calculate_schedule();
// Shows installment 1's cost as the run charged it and takes corrections
// until ENTER alone: the confirmation of the calculation and of option R.
// ESC there leaves the schedule as it was before the run.
void confirm_first_cost();

// A run refused for figures that would grow beyond what can be held to the
// cent, having put the schedule back as it was: the user is told, and the
// main menu follows.
[[noreturn]] void stop_beyond_money_limit();
