#include "reports/state.h"

#include <algorithm>

#include "engine/schedule.h"

ReportsState reports;

void ReportSums::add(const Installment& r) {
  amount += r.amount;
  cost += r.cost;
  principal += r.principal_paid;
}

void reset_reports_state() {
  reports = ReportsState{};
}

bool printing_wide() {
  return reports.printer_width == "132";
}
