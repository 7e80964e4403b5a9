// The calculation run and the per-installment arithmetic it shares with the
// reworking options.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/schedule.h"

struct DueDateCursor {
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  // The day of the month that month-based frequencies aim at.
  std::int16_t target_day = 0;
};

extern DueDateCursor due_date_cursor;

// How many installments the run in progress computes.
extern std::int16_t count_to_calculate;

// Run from END on the terms screen. Ends in the quick-scan (which enters the
// main menu) or returns when the quick-scan is suppressed. Figures without
// value (loan_figures_valid) calculate nothing: a bell, and it returns.
void calculate_schedule();
void compute_installment(int k, bool confirm);
void step_due_date(int k);
void confirm_first_cost();

// Computes installments first to last, each paying |amount| or, without
// one, what its row already holds, and stops at the first whose balance
// reaches 0 or below: the result is that installment, or last + 1 when none
// did or there was none to compute. A figure beyond what can be
// held to the cent ends it through stop_beyond_money_limit(kept).
int compute_until_repaid(int first, int last, std::optional<double> amount, bool confirm,
                         const Schedule& kept);
// The due-date cursor at the date stored in row f, aiming at its day.
void cursor_from_row(int f);

// A recalculation whose figures would grow beyond what can be held to the
// cent: the schedule is put back as it was kept, the user is told, and the
// main menu follows.
[[noreturn]] void stop_beyond_money_limit(const Schedule& kept);
