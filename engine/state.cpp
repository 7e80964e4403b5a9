/*
 * Puts the schedule, due date cursor, count and recorded runs back to empty, then resets range and
 * balloon state.
 */
#include "engine/state.h"

#include "engine/balloon_payments.h"
#include "engine/installment.h"
#include "engine/operations.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"

void reset_engine_state() {
  schedule = Schedule{};
  due_date_cursor = DueDateCursor{};
  count_to_calculate = 0;
  recorded_runs.clear();
  reset_range_state();
  reset_balloon_state();
}
