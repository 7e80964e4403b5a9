// What the build check must refuse: the same program reading the schedule
// of the loan the program holds. Built only by the loan_alone_refuses test,
// whose link must fail for want of it.
#include "engine/schedule.h"

int main() {
  return schedule.schedule_ready ? 0 : 1;
}
