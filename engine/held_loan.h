// The loan the program holds, set aside whole and put back: the terms with
// their figures, the schedule, the due-date cursor,
// the record of runs with its hook, and the reworking options' entries.
// Reading another loan in the meantime (a saved text read back to check it,
// the plain schedule beside the reworks) then leaves the program exactly as
// it was, however the reading ends: a return, a refusal or an exception.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/balloon_payments.h"
#include "engine/installment.h"
#include "engine/operations.h"
#include "engine/recalculate_range.h"
#include "engine/schedule.h"
#include "terms/loan_terms.h"

class HeldLoan {
 public:
  // Takes a copy of everything listed above.
  HeldLoan();
  // Puts the copy back.
  ~HeldLoan();
  HeldLoan(const HeldLoan&) = delete;
  HeldLoan& operator=(const HeldLoan&) = delete;

 private:
  LoanTerms terms_;
  Schedule schedule_;
  DueDateCursor cursor_;
  std::int16_t count_to_calculate_;
  std::vector<RecordedRun> runs_;
  bool keep_run_record_;
  void (*after_recorded_run_)();
  RangeState range_;
  BalloonState balloon_;
};
