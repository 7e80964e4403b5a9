/*
 * The constructor copies four globals and the destructor moves the copies back, overwriting
 * whatever they were given in between.
 */
#include "engine/held_loan.h"

#include <utility>

#include "engine/state.h"

HeldLoan::HeldLoan()
    : loan_(program_loan),
      after_recorded_run_(after_recorded_run),
      range_(range_state),
      balloon_(balloon_state) {}

HeldLoan::~HeldLoan() {
  program_loan = std::move(loan_);
  after_recorded_run = after_recorded_run_;
  range_state = std::move(range_);
  balloon_state = std::move(balloon_);
}
