// The sums every report keeps, apart from the reports' own state: the
// year-end lines sum installments for whoever asks, with no report running.
#include "engine/schedule.h"
#include "reports/state.h"

void ReportSums::add(const Installment& r) {
  amount += r.amount;
  cost += r.cost;
  principal += r.principal_paid;
}
