#include "engine/state.h"

#include "engine/balloon_payments.h"
#include "engine/calculation.h"
#include "engine/installment.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "terms/loan_terms.h"

int saved_installment_count = 0;

void set_aside_payment_count(int shorter_count) {
  saved_installment_count = static_cast<int>(loan_terms.payment_count);
  loan_terms.payment_count = static_cast<float>(shorter_count);
}

void restore_payment_count() {
  if (saved_installment_count == 0) return;
  loan_terms.payment_count = static_cast<float>(saved_installment_count);
  saved_installment_count = 0;
}

void reset_engine_state() {
  schedule = Schedule{};
  due_date_cursor = DueDateCursor{};
  count_to_calculate = 0;
  saved_installment_count = 0;
  reset_range_state();
  reset_balloon_state();
}
