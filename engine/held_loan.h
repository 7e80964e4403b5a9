// The loan the program holds, set aside whole and put back: program_loan
// with its hook, and the reworking options' entries. Reading another loan
// into it in the meantime then leaves the program exactly as it was,
// however the reading ends: a return, a refusal or an exception.
#pragma once

#include "engine/balloon_payments.h"
#include "engine/loan.h"
#include "engine/recalculate_range.h"

class HeldLoan {
 public:
  // Takes a copy of everything listed above.
  HeldLoan();
  // Puts the copy back.
  ~HeldLoan();
  HeldLoan(const HeldLoan&) = delete;
  HeldLoan& operator=(const HeldLoan&) = delete;

 private:
  Loan loan_;
  void (*after_recorded_run_)();
  RangeState range_;
  BalloonState balloon_;
};
