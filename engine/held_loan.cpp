#include "engine/held_loan.h"

#include "engine/state.h"

HeldLoan::HeldLoan()
    : terms_(loan_terms),
      schedule_(schedule),
      cursor_(due_date_cursor),
      count_to_calculate_(count_to_calculate),
      runs_(recorded_runs),
      keep_run_record_(keep_run_record),
      after_recorded_run_(after_recorded_run),
      range_(range_state),
      balloon_(balloon_state) {}

HeldLoan::~HeldLoan() {
  loan_terms = std::move(terms_);
  schedule = schedule_;
  due_date_cursor = cursor_;
  count_to_calculate = count_to_calculate_;
  recorded_runs = std::move(runs_);
  keep_run_record = keep_run_record_;
  after_recorded_run = after_recorded_run_;
  range_state = std::move(range_);
  balloon_state = std::move(balloon_);
}
