// The per-installment arithmetic the calculation run shares with the
// reworking options: cost, principal, balance and due date of one row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

struct DueDateCursor {
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  // The day of the month that month-based frequencies aim at.
  std::int16_t target_day = 0;
};

extern DueDateCursor due_date_cursor;

// Sets the due date cursor to the loan's first payment date.
void read_date_cursor();
// Row k's interest cost on the balance row k - 1 left.
void charge_installment_cost(int k);
// Row k's totals, principal and balance from its amount and cost, and its
// due date; the cursor moves on one installment.
void complete_installment(int k);
// Both steps: row k from its amount.
void compute_installment(int k);
// Stores the cursor's date in row k and moves the cursor on one installment;
// row k after the dated rows becomes one of them.
void step_due_date(int k);
// The cursor at the date stored in row f, aiming at its day: a
// recalculation keeps the dates the schedule already has. A row after the
// dated rows holds no date of this schedule: the dates then go on from the
// last dated row (or from the first payment date when there is none).
void cursor_from_row(int f);

// Installments first to last computed, each paying |amount| or, without
// one, what its row already holds, until one leaves nothing owed (a balance
// of 0 or below, or a rest below half a cent, nothing_owed):
// the number of that installment, or last + 1 when none did (or there was
// none to compute). 0 when a row's figures would reach beyond what can be
// held to the cent (MONEY_LIMIT); the rows computed until then stay as they
// are, for the caller to put back. When installment 1 is among them,
// |after_first_cost| (if any) runs once its cost is charged, before anything
// depends on it.
int compute_until_repaid(int first, int last, std::optional<double> amount,
                         const std::function<void()>& after_first_cost = {});
