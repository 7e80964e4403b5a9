// The calculation run: it asks how many installments to work out, confirms
// the first cost and ends in the quick-scan.
#pragma once

#include <cstdint>

// How many installments the run in progress computes.
extern std::int16_t count_to_calculate;

// Run from END on the terms screen. Ends in the quick-scan (which enters the
// main menu) or returns when the quick-scan is suppressed. Figures without
// value (loan_figures_valid) calculate nothing: a bell, and it returns.
void calculate_schedule();
void confirm_first_cost();
