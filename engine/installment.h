// The per-installment arithmetic the calculation run shares with the
// reworking options: cost, principal, balance and due date of one row.
#pragma once

#include <cstdint>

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
void step_due_date(int k);
